// What the first digit of an FTP reply says.
#pragma once

namespace qz {

constexpr char kFtpNoReply = 0;
constexpr char kFtpStarted = '1';
constexpr char kFtpCompleted = '2';
constexpr char kFtpNeedsMore = '3';

} // namespace qz
