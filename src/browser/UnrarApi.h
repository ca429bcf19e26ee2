#pragma once

// The programming interface of the RAR library the program loads at run time (vmrrar.so): the
// records, result codes and entry points, shared by the program and the library.

#include <cstdint>

extern "C" {

inline constexpr int ERAR_SUCCESS = 0;
inline constexpr int ERAR_END_ARCHIVE = 10;
inline constexpr int ERAR_NO_MEMORY = 11;
inline constexpr int ERAR_BAD_DATA = 12;
inline constexpr int ERAR_BAD_ARCHIVE = 13;
inline constexpr int ERAR_UNKNOWN_FORMAT = 14;
inline constexpr int ERAR_EOPEN = 15;
inline constexpr int ERAR_ECREATE = 16;
inline constexpr int ERAR_ECLOSE = 17;
inline constexpr int ERAR_EREAD = 18;
inline constexpr int ERAR_EWRITE = 19;
inline constexpr int ERAR_SMALL_BUF = 20;
inline constexpr int ERAR_UNKNOWN = 21;
inline constexpr int ERAR_MISSING_PASSWORD = 22;

inline constexpr unsigned RAR_OM_LIST = 0;
inline constexpr unsigned RAR_OM_EXTRACT = 1;

inline constexpr int RAR_SKIP = 0;
inline constexpr int RAR_TEST = 1;
inline constexpr int RAR_EXTRACT = 2;

inline constexpr int RAR_VOL_ASK = 0;
inline constexpr int RAR_VOL_NOTIFY = 1;

/// Header flags: the entry's data is encrypted; all three folder bits set mark a folder entry.
inline constexpr unsigned RHDF_ENCRYPTED = 0x04;
inline constexpr unsigned RHDF_DIRECTORY = 0xE0;

/// DOS attribute bits in FileAttr.
inline constexpr unsigned RAR_ATTR_READONLY = 0x01;
inline constexpr unsigned RAR_ATTR_DIRECTORY = 0x10;

struct RAROpenArchiveData {
    char* ArcName;
    unsigned OpenMode;
    unsigned OpenResult;
    char* CmtBuf;
    unsigned CmtBufSize;
    unsigned CmtSize;
    unsigned CmtState;
};

struct RARHeaderData {
    char ArcName[260];
    char FileName[260];
    unsigned Flags;
    unsigned PackSize;
    unsigned UnpSize;
    unsigned HostOS;
    unsigned FileCRC;
    unsigned FileTime;  ///< DOS date and time, local
    unsigned UnpVer;
    unsigned Method;
    unsigned FileAttr;
    char* CmtBuf;
    unsigned CmtBufSize;
    unsigned CmtSize;
    unsigned CmtState;
};

/// The wide form of the header: longer names and 64-bit sizes (low and high 32 bits). Laid out
/// as the interface has it, wide-character names included, so that any library offering the
/// interface fills it without writing past its end.
struct RARHeaderDataEx {
    char ArcName[1024];
    wchar_t ArcNameW[1024];
    char FileName[1024];
    wchar_t FileNameW[1024];
    unsigned Flags;
    unsigned PackSize;
    unsigned PackSizeHigh;
    unsigned UnpSize;
    unsigned UnpSizeHigh;
    unsigned HostOS;
    unsigned FileCRC;
    unsigned FileTime;
    unsigned UnpVer;
    unsigned Method;
    unsigned FileAttr;
    char* CmtBuf;
    unsigned CmtBufSize;
    unsigned CmtSize;
    unsigned CmtState;
    unsigned Reserved[1024];
};

using CHANGEVOLPROC = int (*)(char* arcName, int mode);
using PROCESSDATAPROC = int (*)(unsigned char* addr, int size);

using RAROpenArchiveProc = void* (*)(RAROpenArchiveData* data);
using RARCloseArchiveProc = int (*)(void* handle);
using RARReadHeaderProc = int (*)(void* handle, RARHeaderData* header);
using RARReadHeaderExProc = int (*)(void* handle, RARHeaderDataEx* header);
using RARProcessFileProc = int (*)(void* handle, int operation, char* destPath, char* destName);
using RARSetChangeVolProcProc = void (*)(void* handle, CHANGEVOLPROC proc);
using RARSetProcessDataProcProc = void (*)(void* handle, PROCESSDATAPROC proc);
using RARSetPasswordProc = void (*)(void* handle, char* password);

}  // extern "C"
