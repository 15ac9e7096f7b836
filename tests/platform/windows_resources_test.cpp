// Tests of the program's resources, linked into this test program: the icon group of resource 1
// with ProgramIcon as its one picture, the version information and the manifest; and of the setup
// program's (its path in TILORA_SETUP), whose icon and version information are the game's.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/catalogue.h"
#include "artwork/png_decode.h"

namespace {

constexpr int ProgramIconSide = 128;

// The icon group as stored in the resource (GRPICONDIR and its entries).
#pragma pack(push, 2)
struct IconGroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bitsPerPixel;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

std::wstring SetupPath() {
  const wchar_t* path = _wgetenv(L"TILORA_SETUP");
  return path == nullptr ? std::wstring() : std::wstring(path);
}

// The setup program, loaded for its resources only; null when it cannot be.
HMODULE SetupProgram() {
  static HMODULE setup = LoadLibraryExW(SetupPath().c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  return setup;
}

std::string_view ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(module, found);
  if (loaded == nullptr) {
    return std::string_view();
  }
  return std::string_view(static_cast<const char*>(LockResource(loaded)),
                          SizeofResource(module, found));
}

std::string_view ResourceBytes(LPCWSTR name, LPCWSTR type) {
  return ResourceBytes(GetModuleHandleW(nullptr), name, type);
}

BOOL CALLBACK KeepFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
  *reinterpret_cast<LPWSTR*>(first) = name;
  return FALSE;
}

// The module's first icon group (the program's is number 1, NSIS gives its own number).
std::vector<IconGroupEntry> IconGroupEntries(HMODULE module) {
  LPWSTR name = nullptr;
  EnumResourceNamesW(module, RT_GROUP_ICON, KeepFirstName, reinterpret_cast<LONG_PTR>(&name));
  const std::string_view group =
      name == nullptr ? std::string_view() : ResourceBytes(module, name, RT_GROUP_ICON);
  std::vector<IconGroupEntry> entries;
  if (group.size() < sizeof(IconGroupHeader)) {
    return entries;
  }
  IconGroupHeader header{};
  std::memcpy(&header, group.data(), sizeof header);
  for (size_t i = 0; i < header.count; ++i) {
    const size_t offset = sizeof header + i * sizeof(IconGroupEntry);
    if (offset + sizeof(IconGroupEntry) <= group.size()) {
      IconGroupEntry entry{};
      std::memcpy(&entry, group.data() + offset, sizeof entry);
      entries.push_back(entry);
    }
  }
  return entries;
}

// The side an entry gives; 0 stands for 256.
int EntrySide(BYTE side) {
  return side == 0 ? 256 : side;
}

struct IconBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 32-bit blue, green, red, alpha, bottom row first
};

IconBitmap LoadIconBitmap(int side) {
  IconBitmap bitmap;
  HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) {
    return bitmap;
  }
  BITMAP colour{};
  if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof colour, &colour) != 0) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = colour.bmWidth;
    format.bmiHeader.biHeight = colour.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    bitmap.pixels.resize(static_cast<size_t>(colour.bmWidth) * colour.bmHeight * 4);
    HDC screen = GetDC(nullptr);
    if (GetDIBits(screen, info.hbmColor, 0, colour.bmHeight, bitmap.pixels.data(), &format,
                  DIB_RGB_COLORS) == colour.bmHeight) {
      bitmap.width = colour.bmWidth;
      bitmap.height = colour.bmHeight;
    }
    ReleaseDC(nullptr, screen);
  }
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  return bitmap;
}

// The icon group holds one picture, ProgramIcon's PNG file as the program embeds it, and says so.
void ExpectProgramIconAlone(HMODULE module) {
  const std::vector<IconGroupEntry> entries = IconGroupEntries(module);
  ASSERT_EQ(entries.size(), 1U);
  const IconGroupEntry& entry = entries[0];
  EXPECT_EQ(EntrySide(entry.width), ProgramIconSide);
  EXPECT_EQ(EntrySide(entry.height), ProgramIconSide);
  EXPECT_EQ(entry.bitsPerPixel, 32);
  const std::string_view picture = ResourceBytes(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
  EXPECT_EQ(picture.size(), entry.bytes);
  const EmbeddedPicture programIcon = ProgramIcon();
  EXPECT_EQ(picture,
            std::string_view(reinterpret_cast<const char*>(programIcon.bytes), programIcon.length));
}

TEST(ProgramIconResource, IsProgramIconAlone) {
  ExpectProgramIconAlone(GetModuleHandleW(nullptr));
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)), nullptr);
}

TEST(SetupProgramResources, IconIsProgramIconAlone) {
  ASSERT_NE(SetupProgram(), nullptr) << "TILORA_SETUP names no program";
  ExpectProgramIconAlone(SetupProgram());
}

TEST(ProgramIconResource, LoadsAt128PixelsAsProgramIconItself) {
  const EmbeddedPicture embedded = ProgramIcon();
  Picture expected;
  ASSERT_TRUE(DecodePicture(embedded.bytes, embedded.length, expected));
  ASSERT_EQ(expected.depth, 32);
  const IconBitmap loaded = LoadIconBitmap(ProgramIconSide);
  ASSERT_EQ(loaded.width, expected.width);
  ASSERT_EQ(loaded.height, expected.height);
  // Both are bottom-up rows of blue, green, red and alpha without padding.
  const size_t size = loaded.pixels.size();
  ASSERT_EQ(size, static_cast<size_t>(RowPitch(expected.width, 32)) * expected.height);
  EXPECT_EQ(std::memcmp(loaded.pixels.data(), expected.pixels.get(), size), 0);
}

// The version information of a program file; empty when it has none.
std::vector<uint8_t> VersionData(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<uint8_t> data(size);
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
    data.clear();
  }
  return data;
}

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// The value under a sub-block name; empty without it.
std::wstring_view VersionValue(std::vector<uint8_t>& data, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), name.c_str(), &value, &length) || length == 0) {
    return std::wstring_view();
  }
  std::wstring_view text(static_cast<const wchar_t*>(value), length);
  return text.substr(0, text.find(L'\0'));
}

// Version 1.0.0.0 of an application, in the fixed part of the version information.
void ExpectVersionOneZeroZeroZero(std::vector<uint8_t>& data) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000U);
  EXPECT_EQ(fixed->dwFileVersionLS, 0U);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000U);
  EXPECT_EQ(fixed->dwProductVersionLS, 0U);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// The named entries, in US English, Unicode, the one translation the information lists.
struct VersionEntry {
  const wchar_t* name;
  const wchar_t* value;
};

void ExpectVersionEntries(std::vector<uint8_t>& data, const std::vector<VersionEntry>& entries) {
  for (const VersionEntry& entry : entries) {
    EXPECT_EQ(VersionValue(data, std::wstring(L"\\StringFileInfo\\040904B0\\") + entry.name),
              entry.value)
        << entry.name;
  }
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4U);
  const auto* translation = static_cast<const WORD*>(value);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);
}

// The entries that the game's program file and the setup program share.
const std::vector<VersionEntry> SharedVersionEntries = {
    {L"CompanyName", L"Velliston Interactive"},
    {L"FileVersion", L"1.0.0.0"},
    {L"LegalCopyright", L"Copyright 2026 fernwick game studio"},
    {L"ProductName", L"Tilora"},
    {L"ProductVersion", L"1.0.0.0"},
    {L"Email", L"games@velliston-interactive.example"},
    {L"Website", L"https://velliston-interactive.example"},
};

TEST(VersionResource, NumbersAreOneZeroZeroZero) {
  std::vector<uint8_t> data = VersionData(OwnPath());
  ASSERT_FALSE(data.empty());
  ExpectVersionOneZeroZeroZero(data);
}

TEST(VersionResource, NamesTheProgramAndItsMaker) {
  std::vector<uint8_t> data = VersionData(OwnPath());
  ASSERT_FALSE(data.empty());
  ExpectVersionEntries(data, SharedVersionEntries);
  ExpectVersionEntries(data, {{L"FileDescription", L"Tilora"},
                              {L"InternalName", L"Tilora"},
                              {L"OriginalFilename", L"Tilora"}});
}

TEST(SetupProgramResources, VersionIsTheGamesAndNamesTheSetup) {
  std::vector<uint8_t> data = VersionData(SetupPath());
  ASSERT_FALSE(data.empty()) << "TILORA_SETUP names no program with version information";
  ExpectVersionOneZeroZeroZero(data);
  ExpectVersionEntries(data, SharedVersionEntries);
  ExpectVersionEntries(data, {{L"FileDescription", L"Tilora Setup"},
                              {L"InternalName", L"Tilora Setup"},
                              {L"OriginalFilename", L"Tilora-1.0.0.0-setup.exe"}});
}

TEST(ManifestResource, DeclaresNoDpiAwareness) {
  const std::string_view manifest = ResourceBytes(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("<assembly"), std::string_view::npos);
  // Neither dpiAware nor dpiAwareness, which the first name is the start of.
  EXPECT_EQ(manifest.find("dpiAware"), std::string_view::npos);
}

}  // namespace
