#pragma once

// The settings of the old result screens.
namespace legacy::settings {

inline constexpr const char* kContactAddress = "feedback@glomble.example";
inline constexpr const char* kContactNumberShown = "(555) 010-0199";
inline constexpr const char* kContactNumberDialled = "5550100199";
inline constexpr const char* kVoicemailLabel = "The Glomble voicemail";
// The "Biggest Fans" board, and the board of the furthest level.
inline constexpr int kFansLeaderboard = 1;
inline constexpr int kLevelsLeaderboard = 2;

}  // namespace legacy::settings
