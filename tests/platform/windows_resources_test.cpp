// Tests of the program's resources, linked into this test program: the icon group of resource 1
// with ProgramIcon among its pictures, the version information and the manifest.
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

std::string_view ResourceBytes(LPCWSTR name, LPCWSTR type) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(self, name, type);
  HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(self, found);
  if (loaded == nullptr) {
    return std::string_view();
  }
  return std::string_view(static_cast<const char*>(LockResource(loaded)),
                          SizeofResource(self, found));
}

uint32_t BigEndianAt(std::string_view bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value = (value << 8U) | static_cast<uint8_t>(bytes[offset + i]);
  }
  return value;
}

std::vector<IconGroupEntry> IconGroupEntries() {
  const std::string_view group = ResourceBytes(MAKEINTRESOURCEW(1), RT_GROUP_ICON);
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

TEST(ProgramIconResource, IsAGroupOfPngPicturesOfTheSizesItNames) {
  const std::vector<IconGroupEntry> entries = IconGroupEntries();
  ASSERT_FALSE(entries.empty());
  bool hasProgramIcon = false;
  for (const IconGroupEntry& entry : entries) {
    const int side = EntrySide(entry.width);
    const std::string_view picture = ResourceBytes(MAKEINTRESOURCEW(entry.id), RT_ICON);
    ASSERT_GE(picture.size(), 24U) << side;
    EXPECT_TRUE(picture.starts_with("\x89PNG\r\n\x1a\n")) << side;
    EXPECT_EQ(picture.size(), entry.bytes) << side;
    EXPECT_EQ(BigEndianAt(picture, 16), static_cast<uint32_t>(side)) << side;
    EXPECT_EQ(BigEndianAt(picture, 20), static_cast<uint32_t>(EntrySide(entry.height))) << side;
    EXPECT_EQ(entry.bitsPerPixel, 32) << side;
    const IconBitmap loaded = LoadIconBitmap(side);
    EXPECT_EQ(loaded.width, side);
    EXPECT_EQ(loaded.height, side);
    hasProgramIcon = hasProgramIcon || side == ProgramIconSide;
  }
  EXPECT_TRUE(hasProgramIcon);
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)), nullptr);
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

// The version information of this program file.
class VersionResource : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, path, MAX_PATH), 0U);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0U);
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data_.data()));
  }

  // The value under a sub-block name; empty without it.
  std::wstring_view Value(const std::wstring& name) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data_.data(), name.c_str(), &value, &length) || length == 0) {
      return std::wstring_view();
    }
    std::wstring_view text(static_cast<const wchar_t*>(value), length);
    return text.substr(0, text.find(L'\0'));
  }

  std::vector<uint8_t> data_;
};

TEST_F(VersionResource, NumbersAreOneZeroZeroZero) {
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000U);
  EXPECT_EQ(fixed->dwFileVersionLS, 0U);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000U);
  EXPECT_EQ(fixed->dwProductVersionLS, 0U);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionResource, NamesTheProgramAndItsMaker) {
  const struct {
    const wchar_t* name;
    const wchar_t* value;
  } entries[] = {
      {L"CompanyName", L"Velliston Interactive"},
      {L"FileDescription", L"Tilora"},
      {L"FileVersion", L"1.0.0.0"},
      {L"InternalName", L"Tilora"},
      {L"LegalCopyright", L"Copyright 2026 fernwick game studio"},
      {L"OriginalFilename", L"Tilora"},
      {L"ProductName", L"Tilora"},
      {L"ProductVersion", L"1.0.0.0"},
      {L"Email", L"games@velliston-interactive.example"},
      {L"Website", L"https://velliston-interactive.example"},
  };
  for (const auto& entry : entries) {
    EXPECT_EQ(Value(std::wstring(L"\\StringFileInfo\\040904B0\\") + entry.name), entry.value)
        << entry.name;
  }
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4U);
  const auto* translation = static_cast<const WORD*>(value);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);
}

TEST(ManifestResource, DeclaresNoDpiAwareness) {
  const std::string_view manifest = ResourceBytes(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("<assembly"), std::string_view::npos);
  // Neither dpiAware nor dpiAwareness, which the first name is the start of.
  EXPECT_EQ(manifest.find("dpiAware"), std::string_view::npos);
}

}  // namespace
