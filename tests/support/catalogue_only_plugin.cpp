// A plug-in file with the real catalogue that exports none of the functions
// it lists: a host must say which one is missing, and not call it.
extern "C" int CatalogueOnlyPlugin() { return 0; }
