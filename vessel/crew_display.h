// Texts of the crew line.
#pragma once

// The crew line's text for a refusal of the crew manager's SendMemberOut
// (0 and -1 to -6); null for every other code, which gives no message.
const char* SendOutErrorText(int result);
