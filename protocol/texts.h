/*
 * Holds every text the engine shows as a string_view constant, grouped by the part that shows it,
 * so the wording lives in one place. Each view refers to a string literal, which has static
 * storage and a NUL just past its size, so its data() can be passed to calls that expect a C
 * string.
 */
#pragma once
// Every text the engine shows, exactly as the switches' administrators know
// them (blanks, line breaks and spelling included).
#include <string_view>

namespace tamblor::text {

inline constexpr std::string_view kCaptionError = "Error";
inline constexpr std::string_view kCaptionInformation = "Information";
inline constexpr std::string_view kCaptionFileError = "file error";
inline constexpr std::string_view kCaptionWarnibg = "Warnibg";

// Endpoints.
inline constexpr std::string_view kCreateSocketError = "Creat Socket error";
inline constexpr std::string_view kBindSocketError = "Bind socket error";

// Result codes of a switch's reply.
inline constexpr std::string_view kResultProtocolVersion = "Device return : protocol version Error";
// There are two texts for a rejected password: this one names the old password and the next does
// not, so they cannot be swapped for each other.
inline constexpr std::string_view kResultOldPasswordWrong = "Old password is wrong.";
inline constexpr std::string_view kResultPasswordWrong = "Password is wrong.";
inline constexpr std::string_view kResultPasswordError = "Device return : password error";
inline constexpr std::string_view kResultCommand = "Device return : command Error";
inline constexpr std::string_view kResultParameters = "Device return : parameters Error";
inline constexpr std::string_view kResultUnknown = "Device return : unknow error";

// Dispatcher.
inline constexpr std::string_view kAddFailOutOf256 = "Add fail, out of 256 devices";
inline constexpr std::string_view kSetSuccessful = "Set Successful";

// Discovery.
inline constexpr std::string_view kSetSockoptError = "Set socketopt error";
inline constexpr std::string_view kDiscoverySendFail = "Discovery sento fail";

// Settings file.
inline constexpr std::string_view kChecksumError = "define.ecf checksum error";
// The line break and the trailing blank are part of the text, so trimming them changes what is
// shown.
inline constexpr std::string_view kApplicationWillFail = "It will cause the application fail\n ";

// Polling and liveness.
inline constexpr std::string_view kPollingErrorFormat = "polling error %d";
inline constexpr std::string_view kResendFail = "Resend fail";

}  // namespace tamblor::text
