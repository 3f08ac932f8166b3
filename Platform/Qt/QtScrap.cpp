// The Scrap Manager over the desktop clipboard. Text flavours go to the clipboard as text; other flavours
// travel under a MIME type of their own, which only this program reads.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <deque>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/WindowLayer/Scrap.h"

// Lets callers put typed data on the clipboard and read it back through references that go stale.
// A single generation number is shared by all calls: clearing raises it, and a reference works
// only while its own number matches. A writer therefore clears first, then fetches the current
// reference, then puts its flavours one by one. The readers share one lookup that converts the
// clipboard's present content to the flavour asked for, so nothing is cached between calls.
struct OpaqueScrapRef {
  UInt32 generation = 0;
};

namespace {

struct Scrap {
  // A deque does not move its elements when one is added at the end, so pointers already handed
  // out stay valid; a vector would move them as it grows.
  std::deque<OpaqueScrapRef> refs;  // one per generation, so that old references stay readable as stale
  UInt32 generation = 0;
};

Scrap& TheScrap() {
  static Scrap scrap;
  return scrap;
}

// Spells the four bytes of the code in hex, high byte first, so that the MIME name stays plain
// ASCII whatever the code holds: 0x41424344 ends in "41424344".
QString MimeFor(ScrapFlavorType flavor) {
  char code[5] = {char(flavor >> 24), char(flavor >> 16), char(flavor >> 8), char(flavor), 0};
  return QStringLiteral("application/x-toolbox-scrap-") + QString::fromLatin1(QByteArray(code).toHex());
}

bool IsCurrent(ScrapRef scrap) { return scrap != nullptr && scrap->generation == TheScrap().generation; }

QClipboard* Clipboard() {
  // Comes first because the clipboard needs a Qt application object.
  QtToolbox::Ensure();
  return QGuiApplication::clipboard();
}

// The flavour's bytes as the clipboard holds them now; false when it holds none.
bool FlavorBytes(ScrapFlavorType flavor, QByteArray* bytes) {
  const QMimeData* data = Clipboard()->mimeData();
  if (data == nullptr) {
    return false;
  }
  // Both text flavours are derived from the same clipboard text, so text put as one can be read as
  // the other, and text from other programs is readable too.
  if (flavor == kScrapFlavorTypeText || flavor == kScrapFlavorTypeUnicode) {
    if (!data->hasText()) {
      return false;
    }
    const QString text = data->text();
    // Byte text is re-encoded from Unicode, so its length can differ from the number of
    // characters. The Unicode branch copies UTF-16 units without an end mark: "abc" gives 6 bytes.
    if (flavor == kScrapFlavorTypeText) {
      const std::string encoded = QDTextFromUTF8(text.toStdString());
      *bytes = QByteArray(encoded.data(), qsizetype(encoded.size()));
    } else {
      *bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(UniChar)));
    }
    return true;
  }
  if (!data->hasFormat(MimeFor(flavor))) {
    return false;
  }
  *bytes = data->data(MimeFor(flavor));
  return true;
}

}  // namespace

OSStatus GetCurrentScrap(ScrapRef* scrap) {
  if (scrap == nullptr) {
    return paramErr;
  }
  Scrap& state = TheScrap();
  // A new reference is made only when the generation has moved on, so repeated calls between two
  // clears return the same pointer.
  if (state.refs.empty() || state.refs.back().generation != state.generation) {
    state.refs.push_back(OpaqueScrapRef{state.generation});
  }
  *scrap = &state.refs.back();
  return noErr;
}

OSStatus ClearCurrentScrap() {
  Clipboard()->clear();
  // Makes all references handed out so far stale; the next GetCurrentScrap gives a usable one.
  ++TheScrap().generation;
  return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags /*flags*/, Size size,
                        const void* data) {
  if (!IsCurrent(scrap)) {
    return badScrapRefErr;
  }
  // A null pointer is accepted only with size 0. A negative size must stop here, since QByteArray
  // would take it as a request to search for a terminating zero.
  if (size < 0 || (size > 0 && data == nullptr)) {
    return paramErr;
  }
  const QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
  // Keep what the clipboard holds and add the flavour.
  auto* mime = new QMimeData;
  // setMimeData replaces the whole clipboard content, so the formats already there are copied over
  // first. Without this, putting a second flavour would lose the first.
  if (const QMimeData* old = Clipboard()->mimeData()) {
    for (const QString& format : old->formats()) {
      mime->setData(format, old->data(format));
    }
  }
  if (flavor == kScrapFlavorTypeText) {
    mime->setText(QString::fromStdString(QDTextToUTF8(std::string_view(bytes.constData(), std::size_t(size)))));
  } else if (flavor == kScrapFlavorTypeUnicode) {
    // The size is in bytes and QString counts 16-bit units: 6 bytes make 3 units.
    mime->setText(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
  } else {
    mime->setData(MimeFor(flavor), bytes);
  }
  // The clipboard takes ownership of the object, so it is not deleted here.
  Clipboard()->setMimeData(mime);
  return noErr;
}

OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags* flags) {
  if (!IsCurrent(scrap)) {
    return badScrapRefErr;
  }
  // The bytes are fetched only to learn whether the flavour is there; the flags given to
  // PutScrapFlavor are not kept.
  QByteArray bytes;
  if (!FlavorBytes(flavor, &bytes)) {
    return noTypeErr;
  }
  if (flags != nullptr) {
    *flags = kScrapFlavorMaskNone;
  }
  return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavor, Size* size) {
  if (!IsCurrent(scrap)) {
    return badScrapRefErr;
  }
  QByteArray bytes;
  if (!FlavorBytes(flavor, &bytes)) {
    return noTypeErr;
  }
  *size = Size(bytes.size());
  return noErr;
}

// byteCount carries the room in the buffer on entry and the bytes copied on return. With room for
// 10 and a flavour of 25 bytes, 10 are copied and the call still succeeds; GetScrapFlavorSize
// tells the full size beforehand.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavor, Size* byteCount, void* destination) {
  if (!IsCurrent(scrap)) {
    return badScrapRefErr;
  }
  if (byteCount == nullptr || (*byteCount > 0 && destination == nullptr)) {
    return paramErr;
  }
  QByteArray bytes;
  if (!FlavorBytes(flavor, &bytes)) {
    return noTypeErr;
  }
  const Size count = std::min<Size>(*byteCount, Size(bytes.size()));
  if (count > 0) {
    std::memcpy(destination, bytes.constData(), std::size_t(count));
  }
  *byteCount = count;
  return noErr;
}
