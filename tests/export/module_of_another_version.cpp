// A module that is no workbook writer of this version: its entry has another
// version's name, as a plugin left from another installation would.
#ifdef _WIN32
#define EXPORTED __declspec(dllexport)
#else
#define EXPORTED __attribute__((visibility("default")))
#endif

extern "C" EXPORTED const void* kestrova_workbook_writer_0() { return nullptr; }
