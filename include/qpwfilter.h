/*
 * qpwfilter.h - the public interface of the qpwfilter library.
 *
 * qpwfilter reads notebooks saved by "Quattro Pro for Windows" (record streams
 * with version word 0x1001 or 0x1002) and turns them into calls on output
 * routines that the host installs: sheets become column descriptions and
 * cells, graph definitions become streams of drawing commands.
 *
 * Calling order (every entry point that takes the state block takes it last):
 *   PxGetRtns / PxGetInfo            any time
 *   PxAllocProc                      one FilterState per notebook
 *   PxLocalUp                        wraps the HostFile, resets all 64 routine slots
 *   PxSetSoRtn, PxSetUser            install routines and the two user values
 *   PxStreamOpen                     identify and pre-scan; negative = refused
 *   for each section:
 *     PxStreamSection                announce the section (sheet or graph)
 *     PxStreamRead ...               until a break of kind 3 (more) or 2 (last)
 *   PxStreamTell + PxGetData + PxGetSectionData      save a position
 *   PxSetData + PxSetSectionData + PxStreamSeek      restore it
 *   PxStreamClose, PxLocalDown, PxFreeProc
 *
 * Every integer argument travels in a 32-bit slot; a 16-bit value sits in the
 * low half with the upper half zero. Records passed to the host by pointer are
 * valid only during the call. All wire records are little-endian byte layouts;
 * their offsets are given below as QPW_* constants and checked by the library.
 *
 * The library has no threads and takes no locks, and keeps no state of its
 * own: all a read changes lives in its FilterState, its LocalFile and memory
 * the read allocated. So different notebooks (each with its own FilterState)
 * may be read on different threads at the same time; the entry points of one
 * FilterState are called from one thread at a time.
 *
 * This header compiles as C (C11) and as C++.
 */
#ifndef QPWFILTER_H
#define QPWFILTER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QPW_BUILDING_LIBRARY)
#define QPW_API __attribute__((visibility("default")))
#else
#define QPW_API
#endif

/* ------------------------------------------------------------------------ */
/* Opaque objects                                                            */
/* ------------------------------------------------------------------------ */

/* The state block of one open notebook. Allocated by PxAllocProc, owned by the
 * host, passed last to every entry point. Its first QPW_SAVE_DATA_SIZE bytes
 * are the resumable position (SaveData); QPW_SECTION_DATA_SIZE bytes at
 * QPW_SECTION_DATA_OFFSET are the section state (SectionData). Both hold no
 * pointers, so a saved copy is valid in any process. The host reads nothing
 * else of the block. */
typedef struct FilterState FilterState;

/* The library's buffered reader over a HostFile: a 2048-byte buffer, and up to
 * 383 earlier fills of it kept so that a seek back into one asks the host
 * for nothing (one block of 808 KiB, taken the first time the reader leaves a
 * filled buffer; without it the reader works with the buffer alone). Every
 * read returns the bytes the host gave for that position when it was first
 * read: the host must not change the file while the notebook is open. */
typedef struct LocalFile LocalFile;

#define QPW_SAVE_DATA_SIZE 28
#define QPW_SECTION_DATA_OFFSET 28
#define QPW_SECTION_DATA_SIZE 2864
/* Byte position of the table of host routine slots (information item 2). */
#define QPW_ROUTINE_TABLE_OFFSET 10424
#define QPW_ROUTINE_SLOTS 64
/* The whole block: 10696 bytes on a 32-bit build, 10424 + 64 x 8 + 8 on a
 * 64-bit build (the slots are pointer-sized; userA and userB follow them). */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define QPW_FILTER_STATE_SIZE 10696
#else
#define QPW_FILTER_STATE_SIZE (QPW_ROUTINE_TABLE_OFFSET + QPW_ROUTINE_SLOTS * 8 + 8)
#endif

/* ------------------------------------------------------------------------ */
/* HostFile: the host's file object                                          */
/* ------------------------------------------------------------------------ */

typedef struct HostFile HostFile;

/* Operations 1 and 3 are never called by the library. */
typedef int32_t (*HostFileUnusedOp)(HostFile *file);
/* Read up to `wanted` bytes (always 2048) into `dest`; store the count read in
 * *got. Returns 0 on success, non-zero on failure (taken as end of file). */
typedef int32_t (*HostFileReadOp)(HostFile *file, void *dest, uint32_t wanted, uint32_t *got);
/* Move to `offset` from the start (mode 0) or the end (mode 2) of the file.
 * Returns 0 on success, non-zero on failure. */
typedef int32_t (*HostFileSeekOp)(HostFile *file, uint32_t mode, int32_t offset);
/* Store the current position in *pos. Returns 0 on success, non-zero on failure. */
typedef int32_t (*HostFileTellOp)(HostFile *file, uint32_t *pos);

/* A host embeds this record as the first member of its own file object; every
 * operation receives the HostFile itself as first argument. */
struct HostFile {
  HostFileUnusedOp op1; /* position 1: not called */
  HostFileReadOp read;  /* position 2 */
  HostFileUnusedOp op3; /* position 3: not called */
  HostFileSeekOp seek;  /* position 4 */
  HostFileTellOp tell;  /* position 5 */
};

/* ------------------------------------------------------------------------ */
/* Entry points                                                              */
/* ------------------------------------------------------------------------ */

/* Status results: 0 success; -1 failed seek or sheet header cut short by the
 * end of the file; PxStreamOpen also -2 (version word does not match the file
 * id), -3 (no sheet before a trailer record or the end of the file), -4 (a
 * record of type 75 before the first sheet), -6 (out of memory). */
#define QPW_OK 0
#define QPW_ERR_SEEK (-1)
#define QPW_ERR_VERSION (-2)
#define QPW_ERR_NO_SHEET (-3)
#define QPW_ERR_RECORD_75 (-4)
#define QPW_ERR_MEMORY (-6)

/* File ids the library reports (information item 7); 1411 is also accepted at open. */
#define QPW_FILE_ID_QPW 1420
#define QPW_FILE_ID_QPW6 1429
#define QPW_FILE_ID_OLD 1411

/* A code pointer as stored in the entry table; cast to the entry's own type. */
typedef void (*PxEntry)(void);
/* A host routine as passed to PxSetSoRtn; the library calls it through the
 * type of its id (SoXxxFn below). */
typedef void (*SoRoutine)(void);

/* Fills positions 1-18 of `table` (table[0..17]) and position 19 when count >= 19. */
QPW_API void PxGetRtns(PxEntry *table, uint32_t count);
/* Writes information item `item` (1-12) into `buffer` and returns 1; 0 otherwise. */
QPW_API int32_t PxGetInfo(void *buffer, uint32_t item);
/* A zero-filled FilterState, or NULL when memory is short. */
QPW_API FilterState *PxAllocProc(void);
QPW_API void PxFreeProc(FilterState *state);
/* Creates a LocalFile over hostFile into *localFile (NULL when memory is short)
 * and resets all 64 routine slots to the do-nothing routine. */
QPW_API void PxLocalUp(HostFile *hostFile, LocalFile **localFile, FilterState *state);
/* Frees the LocalFile and stores the HostFile it wrapped in *hostFile. */
QPW_API void PxLocalDown(LocalFile *localFile, HostFile **hostFile, FilterState *state);
/* Stores the user values passed last to every host routine. */
QPW_API void PxSetUser(uint32_t userA, uint32_t userB, FilterState *state);
/* Installs `routine` for routine id `id` (1-64; others ignored; NULL = do nothing). */
QPW_API void PxSetSoRtn(int32_t id, SoRoutine routine, FilterState *state);
/* Copy SaveData (QPW_SAVE_DATA_SIZE bytes) out / in. */
QPW_API void PxGetData(void *dest, FilterState *state);
QPW_API void PxSetData(const void *src, FilterState *state);
/* Copy SectionData (QPW_SECTION_DATA_SIZE bytes) out / in. */
QPW_API void PxGetSectionData(void *dest, FilterState *state);
QPW_API void PxSetSectionData(const void *src, FilterState *state);
/* Fills *info (OpenInfo, at least QPW_OPEN_INFO_SIZE bytes), checks the
 * version word against fileId and pre-scans the global records. */
QPW_API int16_t PxStreamOpen(LocalFile *localFile, uint32_t fileId, uint32_t unused, void *info,
                             FilterState *state);
QPW_API void PxStreamClose(LocalFile *localFile, FilterState *state);
/* Starts the current section: 0, or -1 when a sheet header runs into the end of the file. */
QPW_API int16_t PxStreamSection(LocalFile *localFile, FilterState *state);
/* Delivers the next chunk of the current section; always 0. */
QPW_API int16_t PxStreamRead(LocalFile *localFile, FilterState *state);
/* Records the current reading position in SaveData; returns 0. */
QPW_API int16_t PxStreamTell(LocalFile *localFile, FilterState *state);
/* Restores the reading position of SaveData (rebuilding the column index when
 * needed); 0, or -1 when the seek fails. */
QPW_API int16_t PxStreamSeek(LocalFile *localFile, FilterState *state);
/* Do nothing; any arguments are ignored. */
QPW_API void PxStreamReadRecord(void);
QPW_API void PxDoSpecial(void);

/* Entry table positions (1-based, as PxGetRtns fills them). */
enum {
  QPW_ENTRY_STREAM_OPEN = 1,
  QPW_ENTRY_STREAM_SECTION = 2,
  QPW_ENTRY_STREAM_READ = 3,
  QPW_ENTRY_STREAM_TELL = 4,
  QPW_ENTRY_STREAM_SEEK = 5,
  QPW_ENTRY_GET_INFO = 6,
  QPW_ENTRY_GET_DATA = 7,
  QPW_ENTRY_SET_DATA = 8,
  QPW_ENTRY_LOCAL_UP = 9,
  QPW_ENTRY_LOCAL_DOWN = 10,
  QPW_ENTRY_ALLOC_PROC = 11,
  QPW_ENTRY_FREE_PROC = 12,
  QPW_ENTRY_SET_USER = 13,
  QPW_ENTRY_SET_SO_RTN = 14,
  QPW_ENTRY_STREAM_CLOSE = 15,
  QPW_ENTRY_GET_SECTION_DATA = 16,
  QPW_ENTRY_SET_SECTION_DATA = 17,
  QPW_ENTRY_STREAM_READ_RECORD = 18,
  QPW_ENTRY_DO_SPECIAL = 19,
  QPW_ENTRY_COUNT = 19
};

/* The types of the entry points, for hosts that load the library dynamically. */
typedef void (*PxGetRtnsFn)(PxEntry *table, uint32_t count);
typedef int32_t (*PxGetInfoFn)(void *buffer, uint32_t item);
typedef FilterState *(*PxAllocProcFn)(void);
typedef void (*PxFreeProcFn)(FilterState *state);
typedef void (*PxLocalUpFn)(HostFile *hostFile, LocalFile **localFile, FilterState *state);
typedef void (*PxLocalDownFn)(LocalFile *localFile, HostFile **hostFile, FilterState *state);
typedef void (*PxSetUserFn)(uint32_t userA, uint32_t userB, FilterState *state);
typedef void (*PxSetSoRtnFn)(int32_t id, SoRoutine routine, FilterState *state);
typedef void (*PxCopyOutFn)(void *dest, FilterState *state);
typedef void (*PxCopyInFn)(const void *src, FilterState *state);
typedef int16_t (*PxStreamOpenFn)(LocalFile *localFile, uint32_t fileId, uint32_t unused,
                                  void *info, FilterState *state);
typedef void (*PxStreamCloseFn)(LocalFile *localFile, FilterState *state);
typedef int16_t (*PxStreamFn)(LocalFile *localFile, FilterState *state);
typedef void (*PxNothingFn)(void);

/* ------------------------------------------------------------------------ */
/* Host output routines                                                      */
/* ------------------------------------------------------------------------ */

/* Routine ids for PxSetSoRtn. Every routine gets userA, userB last. */
enum {
  SO_EMIT_BREAK = 13,
  SO_EMIT_DATA_CELL = 14,
  SO_EMIT_TEXT_CELL = 15,
  SO_EMIT_TEXT_MORE = 16,
  SO_BEGIN_COLUMNS = 20,
  SO_EMIT_COLUMN = 22,
  SO_END_COLUMNS = 24,
  SO_SET_SECTION_TYPE = 26,
  SO_SET_SECTION_NAME = 27,
  SO_SET_DATE_ORIGIN = 28,
  SO_QUERY_HOST = 32,
  SO_BEGIN_PALETTE = 37,
  SO_PALETTE_ENTRY = 38,
  SO_END_PALETTE = 39,
  SO_SET_DRAWING_FRAME = 51,
  SO_DRAW_OP = 52,
  SO_DRAW_ATTR = 53
};

/* Break kinds (first argument of SoEmitBreak; the second is always 0). */
enum {
  QPW_BREAK_LAST_SECTION = 2, /* section complete, it was the last one */
  QPW_BREAK_SECTION = 3,      /* section complete, another follows */
  QPW_BREAK_CELL = 4,         /* a cell has been delivered */
  QPW_BREAK_DRAWING = 10      /* a graph's drawing commands are complete */
};

/* Section types (SoSetSectionType). */
enum { QPW_SECTION_SHEET = 1, QPW_SECTION_GRAPH = 6 };

/* The day of the notebook's date serial 0 (30 December 1899) as a Julian day
 * number, sent with SoSetDateOrigin. */
#define QPW_DATE_ORIGIN_JULIAN_DAY 2415019

/* Host routines return int32_t; only SoEmitBreak's result is read: non-zero
 * ends the current PxStreamRead. */
typedef int32_t (*SoEmitBreakFn)(uint32_t kind, uint32_t zero, uint32_t userA, uint32_t userB);
/* cell: a DataCell record (QPW_DATA_CELL_SIZE bytes). */
typedef int32_t (*SoEmitDataCellFn)(const void *cell, uint32_t userA, uint32_t userB);
/* header: a TextCellHeader (6 bytes); text: `count` bytes (a NUL may follow);
 * more: 1 when another piece follows with SoEmitTextMore, 0 on the last piece. */
typedef int32_t (*SoEmitTextCellFn)(const void *header, uint32_t count, const char *text,
                                    uint32_t more, uint32_t userA, uint32_t userB);
typedef int32_t (*SoEmitTextMoreFn)(uint32_t count, const char *text, uint32_t more, uint32_t userA,
                                    uint32_t userB);
/* SoBeginColumns, SoEndColumns, SoBeginPalette, SoEndPalette. */
typedef int32_t (*SoNoArgFn)(uint32_t userA, uint32_t userB);
/* column: a ColumnInfo record (QPW_COLUMN_INFO_SIZE bytes). */
typedef int32_t (*SoEmitColumnFn)(const void *column, uint32_t userA, uint32_t userB);
/* type: QPW_SECTION_SHEET or QPW_SECTION_GRAPH. */
typedef int32_t (*SoSetSectionTypeFn)(uint32_t type, uint32_t userA, uint32_t userB);
/* name: NUL-terminated 8-bit text. */
typedef int32_t (*SoSetSectionNameFn)(const char *name, uint32_t userA, uint32_t userB);
/* day: QPW_DATE_ORIGIN_JULIAN_DAY; zero: 0. */
typedef int32_t (*SoSetDateOriginFn)(uint32_t day, uint32_t zero, uint32_t userA, uint32_t userB);
/* question 1: store the first wanted column in the low 16 bits of *answer and
 * the last wanted column in the high 16 bits. */
typedef int32_t (*SoQueryHostFn)(uint32_t question, uint32_t *answer, uint32_t userA,
                                 uint32_t userB);
/* red, green, blue: 0-255 each. */
typedef int32_t (*SoPaletteEntryFn)(uint32_t red, uint32_t green, uint32_t blue, uint32_t userA,
                                    uint32_t userB);
/* frame: a drawing frame record (QPW_FRAME_SIZE bytes). */
typedef int32_t (*SoSetDrawingFrameFn)(const void *frame, uint32_t userA, uint32_t userB);
/* opcode: QPW_OP_*; length: body bytes; body: NULL when length is 0. */
typedef int32_t (*SoDrawOpFn)(uint32_t opcode, uint32_t length, const void *body, uint32_t userA,
                              uint32_t userB);
/* kind: QPW_ATTR_*; length: body bytes. */
typedef int32_t (*SoDrawAttrFn)(uint32_t kind, uint32_t length, const void *body, uint32_t userA,
                                uint32_t userB);

/* ------------------------------------------------------------------------ */
/* Wire records (little-endian; offsets in bytes)                            */
/* ------------------------------------------------------------------------ */

/* OpenInfo, filled by PxStreamOpen (even when it fails). */
#define QPW_OPEN_INFO_SIZE 28
#define QPW_OPEN_INFO_MAGIC 0   /* u16: 121 */
#define QPW_OPEN_INFO_VERSION 2 /* u16: 3 */
#define QPW_OPEN_INFO_NAME 4    /* 24 bytes: "Quattro Pro for Windows" and its NUL */

/* ColumnInfo, passed to SoEmitColumn. */
#define QPW_COLUMN_INFO_SIZE 48
#define QPW_COLUMN_SIZE_FIELD 0 /* u16: 48 */
#define QPW_COLUMN_RESERVED 2   /* u16: not filled by the library */
#define QPW_COLUMN_WIDTH 4      /* u32: width in characters */
#define QPW_COLUMN_NAME 8       /* 40 bytes: column letters, NUL-terminated */

/* DataCell, passed to SoEmitDataCell for numbers and empty cells. Fields
 * marked reserved are not written by the library and may hold earlier values. */
#define QPW_DATA_CELL_SIZE 32
#define QPW_CELL_SIZE_FIELD 0    /* u16: 32 */
#define QPW_CELL_KIND 2          /* u16: QPW_CELL_INTEGER, _FLOAT or _EMPTY */
#define QPW_CELL_DISPLAY_TYPE 4  /* u16: QPW_DISPLAY_* */
#define QPW_CELL_RESERVED1 6     /* u16 */
#define QPW_CELL_DISPLAY_FLAGS 8 /* u32: QPW_FLAG_* bits */
#define QPW_CELL_PRECISION 12    /* u16: decimals, or date/time order code */
#define QPW_CELL_ALIGNMENT 14    /* u16: QPW_ALIGN_* */
#define QPW_CELL_ATTRIBUTES 16   /* u16: font attribute word (QPW_FONT_*) */
#define QPW_CELL_RESERVED2 18    /* u16 */
#define QPW_CELL_VALUE 20        /* 8 bytes: i32 (kind 0) or IEEE double (kind 4) */
#define QPW_CELL_RESERVED3 28    /* 4 bytes */

enum { QPW_CELL_INTEGER = 0, QPW_CELL_FLOAT = 4, QPW_CELL_EMPTY = 9 };

/* Display types. 0 is general. */
enum {
  QPW_DISPLAY_GENERAL = 0,
  QPW_DISPLAY_CURRENCY = 1,
  QPW_DISPLAY_PERCENT = 2,
  QPW_DISPLAY_SCIENTIFIC = 3,
  QPW_DISPLAY_FIXED = 4,
  QPW_DISPLAY_CUSTOM_DATE_TIME = 5,
  QPW_DISPLAY_DATE = 6,
  QPW_DISPLAY_TIME = 7
};

/* Display flag bits. */
#define QPW_FLAG_COMMA 0x8u              /* thousands separators */
#define QPW_FLAG_MONTH_DIGITS 0x100u     /* with 0x4000: month written as digits */
#define QPW_FLAG_DECIMAL_POINT 0x400u    /* "." in a date or time format */
#define QPW_FLAG_NAME 0x800u             /* a month or weekday name */
#define QPW_FLAG_MONTH_FULL 0x1000u      /* full month name */
#define QPW_FLAG_MONTH_ABBREV 0x2000u    /* abbreviated month name */
#define QPW_FLAG_MONTH_NUMBER 0x4000u    /* with 0x100: month written as digits */
#define QPW_FLAG_YEAR_LONG 0x8000u       /* year of three or more digits */
#define QPW_FLAG_YEAR_SHORT 0x10000u     /* year of one or two digits */
#define QPW_FLAG_MINUTES 0x20000u        /* minutes */
#define QPW_FLAG_SECONDS 0x40000u        /* seconds (replaces minutes) */
#define QPW_FLAG_AMPM 0x80000u           /* AM/PM marker */
#define QPW_FLAG_DAY 0x200000u           /* day of the month */
#define QPW_FLAG_WEEKDAY_LONG 0x400000u  /* weekday written "WE" */
#define QPW_FLAG_WEEKDAY_SHORT 0x800000u /* weekday written "WD" */

/* Order codes of date and time parts in the precision of display types 5-7:
 * a part in position p (1-5) adds p x the part's unit. */
#define QPW_ORDER_WEEKDAY 1
#define QPW_ORDER_MONTH 8
#define QPW_ORDER_DAY 64
#define QPW_ORDER_YEAR 512
#define QPW_ORDER_HOUR 4096

enum { QPW_ALIGN_LEFT = 0, QPW_ALIGN_RIGHT = 1, QPW_ALIGN_CENTRE = 2 };

/* Font attribute word bits. */
#define QPW_FONT_BOLD 1u
#define QPW_FONT_ITALIC 2u
#define QPW_FONT_UNDERLINE 4u
#define QPW_FONT_STRIKEOUT 8u

/* TextCellHeader, passed to SoEmitTextCell. */
#define QPW_TEXT_CELL_HEADER_SIZE 6
#define QPW_TEXT_SIZE_FIELD 0 /* u16: 6 */
#define QPW_TEXT_ALIGNMENT 2  /* u16: QPW_ALIGN_* */
#define QPW_TEXT_ATTRIBUTES 4 /* u16: font attribute word */

/* Drawing frame, passed to SoSetDrawingFrame. Coordinates are signed 16-bit
 * logical units; x grows to the right, y downward. */
#define QPW_FRAME_SIZE 20
#define QPW_FRAME_SIZE_FIELD 0  /* u16: 20 */
#define QPW_FRAME_LEFT 2        /* i16 */
#define QPW_FRAME_TOP 4         /* i16 */
#define QPW_FRAME_RIGHT 6       /* i16 */
#define QPW_FRAME_BOTTOM 8      /* i16 */
#define QPW_FRAME_UNITS_X 10    /* u16: 144 */
#define QPW_FRAME_UNITS_Y 12    /* u16: 144 */
#define QPW_FRAME_MODE 14       /* u16: 2 */
#define QPW_FRAME_BACKGROUND 16 /* u32: 0xFFFFFF */

/* SaveData, as PxGetData copies it out: the sheet being read (u8), valid
 * from a sheet section's SoSetSectionName on. */
#define QPW_SAVE_SHEET_INDEX 12

/* SectionData of a graph section, as PxGetSectionData copies it out
 * (offsets from the start of SectionData, little-endian). The graph's
 * settings are in place from its SoSetDrawingFrame on; the value axis has
 * its final scale from the section's first PxStreamRead on, and the legend
 * texts that the drawing takes from the cells above the series ranges once
 * the drawing's QPW_BREAK_DRAWING has been sent. */
#define QPW_SD_SECTION_TYPE 4     /* u16: QPW_SECTION_SHEET or QPW_SECTION_GRAPH */
#define QPW_SD_GRAPH_NAME 8       /* char[32], NUL-terminated */
#define QPW_SD_SERIES_COUNT 60    /* i16: 0-16 */
#define QPW_SD_CATEGORY_COUNT 62  /* i16: points per series, 1-64 */
#define QPW_SD_DATA_SHEET 64      /* i16: the sheet of series 0's range */
#define QPW_SD_LEGEND_TEXT_MAX 66 /* i16: 0 when the graph has no legend */
#define QPW_SD_GRAPH_TYPE 74      /* i16: graph type code, 0-44 drawn */
#define QPW_SD_PIE_LABEL_MODE 79  /* u8: 0 none, 2 percentages, else values */
#define QPW_SD_AUTO_SCALE                                                    \
  88                           /* u32: non-zero for an automatic value axis, \
                                * until the axis is scaled (then 0) */
#define QPW_SD_SCALE_EXP 96    /* i32: axis values are value x 10^scaleExp */
#define QPW_SD_AXIS_MAX 100    /* i32, scaled */
#define QPW_SD_AXIS_MIN 104    /* i32, scaled */
#define QPW_SD_TICK_STEP 108   /* i32, scaled */
#define QPW_SD_PLOT_RECT 128   /* 4 x i16: left, top, right, bottom */
#define QPW_SD_LEGEND_RECT 136 /* 4 x i16 */
#define QPW_SD_MAIN_TITLE 144  /* title block */
#define QPW_SD_SUB_TITLE 186   /* title block */
#define QPW_SD_X_TITLE 228     /* title block: the category axis */
#define QPW_SD_Y_TITLE 270     /* title block: the value axis */
#define QPW_SD_TITLE_SIZE 42   /* title block: i16 height, then the text */
#define QPW_SD_TITLE_TEXT 2    /* char[40], NUL-terminated */
#define QPW_SD_SERIES 320      /* 16 series records */
#define QPW_SD_SERIES_SIZE 52
#define QPW_SD_SERIES_FIRST_ROW 0     /* u16: the series' cell range, 0-based */
#define QPW_SD_SERIES_FIRST_COL 2     /* u8 */
#define QPW_SD_SERIES_SHEET 3         /* u8: the sheet of the range */
#define QPW_SD_SERIES_LAST_ROW 4      /* u16 */
#define QPW_SD_SERIES_LAST_COL 6      /* u8 */
#define QPW_SD_SERIES_EDGE_COLOUR 8   /* u32: colour value */
#define QPW_SD_SERIES_FILL_COLOUR 12  /* u32: colour value */
#define QPW_SD_SERIES_FILL_PATTERN 16 /* u16 */
#define QPW_SD_CATEGORY_LABELS 1152   /* 64 x char[16]: the category label texts */
#define QPW_SD_LEGEND_LABELS 2176     /* 16 x char[16]: each series' legend text */
#define QPW_SD_LABEL_SIZE 16

/* ------------------------------------------------------------------------ */
/* The drawing-command stream of a graph section                             */
/* ------------------------------------------------------------------------ */

/* A graph section is drawn during one PxStreamRead as SoDrawOp (opcode,
 * length, body) and SoDrawAttr (kind, length, body) calls, after the section's
 * SoSetDrawingFrame. The stream starts with an AttrFont of height 50 and ends
 * with a break of kind QPW_BREAK_DRAWING; a graph type outside 0-44, type 10,
 * and a graph with no series (other than a single pie) send only the font.
 * An attribute applies to
 * every later command until the same kind is sent again; the library sends
 * each attribute record whole, so fields it did not change repeat their last
 * values. A body with length 0 is passed as NULL.
 *
 * Coordinates: signed 16-bit logical units of the drawing frame, x growing to
 *   the right and y downward (a bar of a positive value rises towards smaller
 *   y). Text heights and pen widths are in the same units.
 * Angles: i16 tenths of a degree, 0 to 3600, 0 at 3 o'clock, 900 at 12
 *   o'clock, growing counterclockwise.
 * Colours: u32, red in the low byte, green in the next, blue in the third;
 *   outlines use QPW_COLOUR_BLACK.
 * Boxes: two opposite corners x1, y1, x2, y2, not put in order (a bar that
 *   points down has y2 > y1; some marker boxes have x2 < x1).
 * The value axis carries at most QPW_MAX_TICKS ticks, whatever step the
 *   notebook asks for. */
#define QPW_COLOUR_BLACK 0x02000000u
#define QPW_MAX_TICKS 1001

/* Attribute kinds (SoDrawAttr). */
#define QPW_ATTR_FONT 256             /* body: font record, QPW_LOGFONT_SIZE bytes */
#define QPW_ATTR_PEN 257              /* body: pen record, QPW_PEN_SIZE bytes */
#define QPW_ATTR_BRUSH 258            /* body: brush record, QPW_BRUSH_SIZE bytes */
#define QPW_ATTR_HATCH_BACKGROUND 263 /* body: u16, QPW_HATCH_BACKGROUND_SIZE bytes */

/* Pen record. */
#define QPW_PEN_SIZE 12
#define QPW_PEN_STYLE 0    /* u16: 0 solid; a series' line style for graph lines */
#define QPW_PEN_WIDTH_X 2  /* i16: 1 frame, areas; 2 graph lines, markers; 5 pies */
#define QPW_PEN_WIDTH_Y 4  /* i16: always equal to the width x */
#define QPW_PEN_RESERVED 6 /* u16: 0 */
#define QPW_PEN_COLOUR 8   /* u32 */

/* Brush record. */
#define QPW_BRUSH_SIZE 12
#define QPW_BRUSH_STYLE 0      /* u16: QPW_BRUSH_SOLID, _HOLLOW or _HATCHED */
#define QPW_BRUSH_RESERVED1 2  /* u16: 0 */
#define QPW_BRUSH_COLOUR 4     /* u32 */
#define QPW_BRUSH_HATCH 8      /* u16: 0 to 5, meaningful with QPW_BRUSH_HATCHED */
#define QPW_BRUSH_RESERVED2 10 /* u16: 0 */
enum { QPW_BRUSH_SOLID = 0, QPW_BRUSH_HOLLOW = 1, QPW_BRUSH_HATCHED = 2 };
/* A series' fill pattern 154 fills solid; any other fills hatched with hatch
 * pattern mod QPW_HATCH_COUNT. */
#define QPW_HATCH_COUNT 6
#define QPW_FILL_SOLID_PATTERN 154

/* Font record: the layout of the 16-bit Windows LOGFONT. */
#define QPW_LOGFONT_SIZE 50
#define QPW_LOGFONT_HEIGHT 0            /* i16: text height in logical units */
#define QPW_LOGFONT_WIDTH 2             /* i16: 0 */
#define QPW_LOGFONT_ESCAPEMENT 4        /* i16: 0; 900 for the value-axis title */
#define QPW_LOGFONT_ORIENTATION 6       /* i16 */
#define QPW_LOGFONT_WEIGHT 8            /* i16: 400 */
#define QPW_LOGFONT_ITALIC 10           /* u8 */
#define QPW_LOGFONT_UNDERLINE 11        /* u8 */
#define QPW_LOGFONT_STRIKE_OUT 12       /* u8: 0 */
#define QPW_LOGFONT_CHAR_SET 13         /* u8: 0 */
#define QPW_LOGFONT_OUT_PRECISION 14    /* u8: 0 */
#define QPW_LOGFONT_CLIP_PRECISION 15   /* u8: 0 */
#define QPW_LOGFONT_QUALITY 16          /* u8: 0 */
#define QPW_LOGFONT_PITCH_AND_FAMILY 17 /* u8: 16 */
#define QPW_LOGFONT_FACE_NAME 18        /* char[32]: "Arial", NUL-terminated, rest 0 */
#define QPW_LOGFONT_FACE_SIZE 32

/* Hatch background: u16 2 just before a hatched bar of a clustered bar graph,
 * 1 just after it. */
#define QPW_HATCH_BACKGROUND_SIZE 2
enum { QPW_HATCH_BACKGROUND_BEGIN = 2, QPW_HATCH_BACKGROUND_END = 1 };

/* Drawing opcodes (SoDrawOp) and their bodies. */
#define QPW_OP_ELLIPSE 771        /* box; outlined with the pen, filled with the brush */
#define QPW_OP_LINE 773           /* box: a line from (x1, y1) to (x2, y2) */
#define QPW_OP_POLYGON_BEGIN 775  /* polygon header */
#define QPW_OP_POLYGON_END 776    /* no body: close, outline and fill the polygon */
#define QPW_OP_RECTANGLE 777      /* box: two opposite corners; outlined and filled */
#define QPW_OP_PATH_BEGIN 778     /* path header */
#define QPW_OP_PATH_END 779       /* no body: join the arcs by lines and close the outline */
#define QPW_OP_PATH_DRAW 781      /* path draw: outline and fill the path just ended */
#define QPW_OP_TEXT 786           /* text */
#define QPW_OP_POLYGON_POINTS 787 /* QPW_POINT_SIZE bytes per point */
#define QPW_OP_ARC 788            /* arc, from the first angle to the second increasing */
#define QPW_OP_PIE_SLICE 790      /* arc layout: a slice from start to end, increasing */
#define QPW_OP_ARC_REVERSE 800    /* arc, from the first angle to the second decreasing */
#define QPW_OP_PIE_LABEL 801      /* pie label */

/* A polygon is always OpPolygonBegin, one OpPolygonPoints with every point,
 * OpPolygonEnd; a pie's side outline is always OpPathBegin, OpArc,
 * OpArcReverse, OpPathEnd, OpPathDraw. */

/* Box body (OpEllipse, OpLine, OpRectangle), and the start of the arc body. */
#define QPW_BOX_SIZE 8
#define QPW_BOX_X1 0 /* i16 */
#define QPW_BOX_Y1 2 /* i16 */
#define QPW_BOX_X2 4 /* i16 */
#define QPW_BOX_Y2 6 /* i16 */

/* Polygon header (OpPolygonBegin). */
#define QPW_POLYGON_BEGIN_SIZE 4
#define QPW_POLYGON_MODE 0  /* u16: always QPW_POLYGON_FILL_MODE */
#define QPW_POLYGON_COUNT 2 /* u16: the number of points that follow */
#define QPW_POLYGON_FILL_MODE 2

/* One point of OpPolygonPoints. */
#define QPW_POINT_SIZE 4
#define QPW_POINT_X 0 /* i16 */
#define QPW_POINT_Y 2 /* i16 */

/* Path header (OpPathBegin). */
#define QPW_PATH_BEGIN_SIZE 12
#define QPW_PATH_SIZE_FIELD 0 /* u16: 12 */
#define QPW_PATH_X1 2         /* i16 x1, y1, x2, y2: box enclosing the whole outline */
#define QPW_PATH_Y1 4
#define QPW_PATH_X2 6
#define QPW_PATH_Y2 8
#define QPW_PATH_RESERVED 10 /* u16: 0 */

/* Arc body (OpArc, OpArcReverse, OpPieSlice): the box of the ellipse at
 * QPW_BOX_X1..QPW_BOX_Y2, then the two angles. */
#define QPW_ARC_SIZE 12
#define QPW_ARC_FIRST_ANGLE 8   /* i16: first angle, or the slice's start angle */
#define QPW_ARC_SECOND_ANGLE 10 /* i16: second angle, or the slice's end angle */

/* Path draw body (OpPathDraw). */
#define QPW_PATH_DRAW_SIZE 2
#define QPW_PATH_DRAW_MODE 0 /* u16: always QPW_PATH_FILL_MODE */
#define QPW_PATH_FILL_MODE 3

/* Text body (OpText): the header, then `length` bytes of text (a NUL follows
 * in the library's buffer but is not counted in the opcode's length). */
#define QPW_OPTEXT_HEADER_SIZE 8
#define QPW_OPTEXT_X 0      /* i16: anchor */
#define QPW_OPTEXT_Y 2      /* i16 */
#define QPW_OPTEXT_ALIGN 4  /* u16: QPW_TA_* sum */
#define QPW_OPTEXT_LENGTH 6 /* u16: n; the opcode's length is 8 + n */
#define QPW_OPTEXT_TEXT 8

/* Pie label body (OpPieLabel): the label is placed on the ellipse of the box
 * at the given angle; the alignment says which point of the text box stands
 * there. Text as for OpText; the opcode's length is 16 + n. */
#define QPW_PIE_LABEL_HEADER_SIZE 16
#define QPW_PIE_LABEL_ANGLE 8     /* i16 (the box at QPW_BOX_X1..QPW_BOX_Y2) */
#define QPW_PIE_LABEL_RESERVED 10 /* u16: 0 */
#define QPW_PIE_LABEL_ALIGN 12    /* u16: QPW_TA_* sum */
#define QPW_PIE_LABEL_LENGTH 14   /* u16: n */
#define QPW_PIE_LABEL_TEXT 16

/* Text alignment: a horizontal part plus a vertical part, the values of the
 * Windows text-alignment flags. Sent: 0 (left, top: legend entries), 6
 * (centre, top: titles, category labels, pie labels below the pie), 14
 * (centre, bottom: pie labels above), 24 (left, baseline: pie labels on the
 * right), 26 (right, baseline: value-axis tick labels, pie labels on the left). */
enum {
  QPW_TA_LEFT = 0,
  QPW_TA_RIGHT = 2,
  QPW_TA_CENTRE = 6,
  QPW_TA_TOP = 0,
  QPW_TA_BOTTOM = 8,
  QPW_TA_BASELINE = 24
};

#ifdef __cplusplus
}
#endif

#endif /* QPWFILTER_H */
