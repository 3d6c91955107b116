// The keyboard as the program reads it: DOS codes from the device's key FIFO.
#pragma once

namespace platform {

// The input poll: lets the device read input, present and pace, then says whether a key waits.
// Never blocks. Polling loops call it once per pass.
bool KeyPressed();

// Takes one code, waiting (presenting first) when none is there. An extended key arrives as 0
// and then its scan code.
int ReadKey();

// Whether a key waits, without polling the device: for the drawing helpers' flush, which must
// never wait and never be a point where input is delivered.
bool KeyBuffered();

}  // namespace platform
