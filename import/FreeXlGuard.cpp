#include "import/FreeXlGuard.h"

#include <QtEndian>

namespace tolvi {
namespace {

const QByteArray kOle2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr int kEntrySize = 128;
constexpr int kNameFieldBytes = 64;

quint32 le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

bool freexlMayOpen(const QByteArray& file) {
    if (file.size() < 512 || !file.startsWith(kOle2Signature))
        return true;
    // FreeXL knows the two sector sizes of the format and scans 4 or 32
    // entries of the first directory sector, the sector number taken as it
    // does, in 32 bits.
    const quint16 shift = le16(file, 0x1E);
    if (shift != 9 && shift != 12)
        return false;
    const quint32 sectorSize = 1u << shift;
    const quint32 directory = le32(file, 0x30);
    const quint32 where = (directory + 1) * sectorSize;
    if (qint64(where) + sectorSize > file.size())
        return true; // FreeXL cannot read the sector and gives up cleanly
    const int entries = int(sectorSize / kEntrySize);
    for (int i = 0; i < entries; ++i)
        if (le16(file, qsizetype(where) + i * kEntrySize + kNameFieldBytes) > kNameFieldBytes)
            return false;
    return true;
}

} // namespace tolvi
