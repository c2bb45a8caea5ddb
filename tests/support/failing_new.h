// What the test programs' operator new counts.
#pragma once

// Blocks from operator new not yet given back; a call that returns with
// more than it started with has leaked.
long LiveHeapBlocks();
