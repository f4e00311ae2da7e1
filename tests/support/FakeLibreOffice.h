#pragma once
// A stand-in "soffice" (and "lp") on the PATH for the scope of a test. It
// writes down each start and the files it was given, and "converts" by copying
// each input to "<outdir>/<name>.<format>", so a test sees which files went
// through one process, in which order, without LibreOffice. It can be held at
// a gate (a FIFO the test opens when it has looked at the window) or made to
// hang until it is killed. Nothing depends on time: the test waits for events.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

class FakeLibreOffice {
public:
    enum Mode { Converts, WaitsAtGate, Hangs };

    explicit FakeLibreOffice(Mode mode = Converts)
    {
        namespace fs = std::filesystem;
        const std::string bin = dir_.Str() + "bin/";
        fs::create_directories(bin);
        if (mode == WaitsAtGate) mkfifo(Gate().c_str(), 0600);
        std::ofstream soffice(bin + "soffice");
        soffice << "#!/bin/sh\n"
                << "echo \"$#\" >> '" << Log("started.txt") << "'\n"
                << (mode == Hangs ? "exec sleep 100000\n" : "")
                << (mode == WaitsAtGate ? "cat '" + Gate() + "' > /dev/null\n" : "")
                << "fmt=''; out=''; prev=''; files=0\n"
                << "for a in \"$@\"; do\n"
                << "  if [ \"$files\" = 1 ]; then\n"
                << "    b=$(basename \"$a\"); src=\"$a\"\n"
                << "    if [ \"$fmt\" = docx ] && [ -e '" << Log("result.docx") << "' ]; then src='"
                << Log("result.docx") << "'; fi\n"
                << "    cp \"$src\" \"$out/${b%.*}.$fmt\"; echo \"$a\" >> '" << Log("files.txt") << "'\n"
                << "  fi\n"
                << "  case \"$prev\" in --convert-to) fmt=\"$a\";; --outdir) out=\"$a\"; files=1;; esac\n"
                << "  case \"$a\" in -env:UserInstallation=*) echo \"${a#*=}\" >> '" << Log("profiles.txt")
                << "';; esac\n"
                << "  prev=\"$a\"\n"
                << "done\n";
        soffice.close();
        std::ofstream lp(bin + "lp");
        lp << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << Log("lp.txt") << "'\n"
           << "if [ -e '" << Log("lp-refuses") << "' ] && [ \"$(wc -l < '" << Log("lp.txt") << "')\" -ge \"$(cat '"
           << Log("lp-refuses") << "')\" ]; then echo 'lp: yazıcı işi kabul etmedi' >&2; exit 1; fi\n";
        lp.close();
        fs::permissions(bin + "soffice", fs::perms::owner_all);
        fs::permissions(bin + "lp", fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        oldPath_ = old != nullptr ? old : "";
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    }
    ~FakeLibreOffice()
    {
        OpenGate(); // a stand-in still held is let go
        setenv("PATH", oldPath_.c_str(), 1);
    }
    FakeLibreOffice(const FakeLibreOffice&) = delete;
    FakeLibreOffice& operator=(const FakeLibreOffice&) = delete;

    // How many times it was started, and the number of arguments of each start.
    std::vector<int> Starts() const
    {
        std::vector<int> out;
        std::istringstream in(Read("started.txt"));
        for (int n; in >> n;) out.push_back(n);
        return out;
    }
    // The profile folder (a file:// address) of each start.
    std::vector<std::string> Profiles() const { return Lines("profiles.txt"); }
    // The files it converted, in order.
    std::vector<std::string> Files() const { return Lines("files.txt"); }
    // The argument lines of each "lp" call (also of a refused one).
    std::vector<std::string> LpCalls() const { return Lines("lp.txt"); }
    // Lets the stand-in held at the gate go on, waiting until it is there.
    void OpenGateWaiting()
    {
        const int fd = open(Gate().c_str(), O_WRONLY);
        if (fd >= 0) close(fd);
    }
    // The ".docx" that a conversion to "docx" gives, whatever the input (a .doc template's stand-in).
    void SetDocxResult(const std::string& docx)
    {
        std::filesystem::copy_file(docx, Log("result.docx"), std::filesystem::copy_options::overwrite_existing);
    }
    // "lp" refuses its n-th call (1-based) and every later one, as a queue that is stopped.
    void LpRefusesFrom(int n) { std::ofstream(Log("lp-refuses")) << n << "\n"; }
    // Lets a stand-in held at the gate go on; nothing when none is waiting.
    void OpenGate()
    {
        const int fd = open(Gate().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }

private:
    std::string Gate() const { return dir_.Str() + "gate"; }
    std::string Log(const std::string& name) const { return dir_.Str() + name; }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Log(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Lines(const std::string& name) const
    {
        std::vector<std::string> out;
        std::istringstream in(Read(name));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    TempFolder dir_;
    std::string oldPath_;
};
