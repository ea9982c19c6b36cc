# Resumable multipart upload against one plain PUT, and hashing against sha256sum.
