/*
 * Moves flavours of bytes to and from the Scrap Manager's current scrap. Writing throws an error
 * status as an exception, while reading and asking turn it into false.
 */
#include "Platform/PowerPlant/UScrap.h"

#include "Platform/PowerPlant/PPTypes.h"

namespace {

void ThrowIfError(OSStatus status) {
  if (status != noErr) throw ExceptionCode(status);
}

}  // namespace

void UScrap::SetData(ScrapFlavorType flavor, const void* data, SInt32 length, Boolean clear) {
  // Clearing comes before GetCurrentScrap, because it makes scrap references obtained earlier
  // invalid.
  if (clear) ThrowIfError(ClearCurrentScrap());
  ScrapRef scrap = nullptr;
  ThrowIfError(GetCurrentScrap(&scrap));
  ThrowIfError(PutScrapFlavor(scrap, flavor, kScrapFlavorMaskNone, length, data));
}

Boolean UScrap::GetData(ScrapFlavorType flavor, std::string& outBytes) {
  ScrapRef scrap = nullptr;
  if (GetCurrentScrap(&scrap) != noErr) return false;
  Size size = 0;
  if (GetScrapFlavorSize(scrap, flavor, &size) != noErr) return false;
  // The size asked for first gives the buffer; the second call reports the bytes it really copied,
  // and the buffer is trimmed to that.
  outBytes.assign(static_cast<std::size_t>(size), '\0');
  if (GetScrapFlavorData(scrap, flavor, &size, outBytes.data()) != noErr) return false;
  outBytes.resize(static_cast<std::size_t>(size));
  return true;
}

Boolean UScrap::HasData(ScrapFlavorType flavor) {
  ScrapRef scrap = nullptr;
  ScrapFlavorFlags flags = 0;
  return GetCurrentScrap(&scrap) == noErr && GetScrapFlavorFlags(scrap, flavor, &flags) == noErr;
}

void UScrap::ClearData() { ClearCurrentScrap(); }
