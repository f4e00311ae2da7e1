/*
 * Builds binary files record by record. Each CvtRecord is a zero-filled buffer of a fixed size,
 * and its chainable Int and Text calls place values at byte offsets. The Cvt* helpers fill the
 * fields of one record kind. WriteCvtFile writes the records back to back, then any tail,
 * replacing the file.
 */
#pragma once
// Writes the timetable product's files at their exact record sizes and offsets,
// for the reader's and the invigilator dialog's tests.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Codepage1254.h"
#include "TransObj.h"

class CvtRecord {
public:
    explicit CvtRecord(int size) : bytes_(static_cast<std::size_t>(size), '\0') {}
    CvtRecord& Int(std::size_t offset, std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        // Stored little-endian, so -1 becomes FF FF FF FF; at() throws std::out_of_range if the
        // four bytes pass the record's end.
        for (std::size_t k = 0; k < 4; ++k) bytes_.at(offset + k) = static_cast<char>((u >> (8 * k)) & 0xFF);
        return *this;
    }
    // A length byte and the text in the code page; the length byte may be forced to lie.
    CvtRecord& Text(std::size_t offset, const std::string& utf8, int lengthByte = -1)
    {
        const std::string cp = Utf8ToCp1254(utf8);
        // By default the length is cp.size(), the converted text's size, not the UTF-8 input's
        // size.
        bytes_.at(offset) = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(cp.size()));
        for (std::size_t k = 0; k < cp.size(); ++k) bytes_.at(offset + 1 + k) = cp[k];
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

inline CvtRecord CvtProg(int no, const std::string& name, bool current)
{
    return CvtRecord(CvtProgRecSize).Int(0, no).Text(8, name).Int(112, current ? 1 : 0);
}
inline CvtRecord CvtLesson(int no, const std::string& name, const std::string& sname)
{
    return CvtRecord(CvtLessonRecSize).Int(0, no).Text(29, name).Text(60, sname);
}
inline CvtRecord CvtClss(int no, const std::string& name)
{
    return CvtRecord(CvtClssRecSize).Int(0, no).Text(29, name);
}
inline CvtRecord CvtTeacher(int no, const std::string& name, const std::string& sname)
{
    return CvtRecord(CvtTeacherRecSize).Int(0, no).Text(29, name).Text(60, sname);
}
inline CvtRecord CvtCommon(int no, int lesson, const std::vector<int>& classes)
{
    CvtRecord r(CvtCommonRecSize);
    r.Int(0, no).Int(8, lesson).Int(52, static_cast<std::int32_t>(classes.size()));
    // Class numbers follow the count at offset 52, four bytes each from 56.
    for (std::size_t k = 0; k < classes.size(); ++k) r.Int(56 + 4 * k, classes[k]);
    return r;
}

inline void WriteCvtFile(const std::string& path, const std::vector<CvtRecord>& recs, const std::string& tail = {})
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& r : recs) out << r.Bytes();
    // A test can use the tail to add bytes after the last whole record.
    out << tail;
}
