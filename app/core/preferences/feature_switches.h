#pragma once
// The feature switch accessors that routes, guards and the shell's screens read. Each answers
// false when no FeatureFlagService is registered or the server never named the switch.
//
//   if (qm::avatarPicturesEnabled()) ...;   // "avatars" and "avatar_pictures" both on
#include <QString>

namespace qm {

class ServiceRegistry;

namespace switches {
inline const QString avatars = QStringLiteral("avatars");
inline const QString avatarPictures = QStringLiteral("avatar_pictures");
inline const QString avatarDescribe = QStringLiteral("avatar_describe");
inline const QString nameVisibility = QStringLiteral("name_visibility");
inline const QString chat = QStringLiteral("chat");
inline const QString dailyTests = QStringLiteral("daily_tests");
inline const QString flashQuestions = QStringLiteral("flash_questions");
inline const QString dailyFlash = QStringLiteral("daily_flash");
inline const QString difficultyMeasure = QStringLiteral("difficulty_measure");
inline const QString difficultyReview = QStringLiteral("difficulty_review");
inline const QString keyChangeRemark = QStringLiteral("key_change_remark");
inline const QString libraryTutors = QStringLiteral("library_tutors");
inline const QString guidedStudy = QStringLiteral("guided-study");
} // namespace switches

bool avatarsEnabled(ServiceRegistry* registry = nullptr);
// "avatars" and "avatar_pictures".
bool avatarPicturesEnabled(ServiceRegistry* registry = nullptr);
// "avatars" and "avatar_describe".
bool avatarDescribeEnabled(ServiceRegistry* registry = nullptr);
bool nameVisibilityEnabled(ServiceRegistry* registry = nullptr);
bool dailyTestsEnabled(ServiceRegistry* registry = nullptr);
bool flashQuestionsEnabled(ServiceRegistry* registry = nullptr);
bool dailyFlashEnabled(ServiceRegistry* registry = nullptr);
// "difficulty_measure" and "difficulty_review".
bool difficultyChecksEnabled(ServiceRegistry* registry = nullptr);
// "difficulty_measure".
bool difficultyEvidenceEnabled(ServiceRegistry* registry = nullptr);
bool keyChangeRemarkEnabled(ServiceRegistry* registry = nullptr);
bool libraryTutorsEnabled(ServiceRegistry* registry = nullptr);

} // namespace qm
