/* Linked after the real catalogue, these bytes follow the end of the
 * .dll_header section's directory, where only zero padding may stand: a
 * host must refuse the catalogue, not read it. */
__attribute__((section(".dll_header"), used)) static const char kJunk[4] = {'j', 'u', 'n', 'k'};
