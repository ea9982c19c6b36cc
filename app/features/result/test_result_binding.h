#pragma once
// The test result: its controller and screen, sharing a result, asking in chat, the flag and dispute sheets.
