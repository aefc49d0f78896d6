#include "file/plan_file.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "plan/pertgra.h"
#include "platform/file.h"
#include "platform/messagebox.h"
#include "platform/read_context.h"
#include "platform/text.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace {

constexpr char kFormatVersionText[] = "2";
// Older files below this program version lack the typed resource lists of
// their works; they are rebuilt from the resource uses after reading.
constexpr double kTypedResourcesSince = 1.56;

// The file system's name of a GBK path.
std::string FileSystemPath(const std::string& gbkPath) { return platform::GbkToUtf8(gbkPath); }

// Closes a handle when the reading is over, whichever way it ends.
class HandleCloser {
public:
    explicit HandleCloser(int handle) : handle_(handle) {}
    ~HandleCloser() { FileClose(handle_); }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    int handle_;
};

void ShowDamaged() { MessageBox(msg::DamagedFile, u"", MB_OK); }

} // namespace

// ---- saving ----

bool TPertHeader::SaveToFile(const std::string& path)
{
    TAtomicFile file(FileSystemPath(path));
    const int handle = file.Handle();
    if (handle < 0) return false;

    Tpertgra::TDocumentState before = plan_->GetDocumentState();

    WriteCountedString(handle, kFormatVersionText);
    // The section stores the document's name, so the plan takes it first.
    plan_->SetDocumentState({path, true, false});
    plan_->SaveToFile(handle);
    const std::int64_t length = FileSeek(handle, 0, soFromCurrent) + 4;
    bool ok = length > 4 && length <= std::numeric_limits<std::int32_t>::max();
    if (ok) WriteInt32(handle, static_cast<std::int32_t>(length));
    ok = ok && file.Commit();
    if (!ok) plan_->SetDocumentState(std::move(before));
    return ok;
}

// ---- opening ----

bool TPertHeader::CheckFileLength(int handle)
{
    const std::int64_t size = FileSize(handle);
    std::int32_t stored = -1;
    if (size >= 4) {
        FileSeek(handle, size - 4, soFromBeginning);
        ReadField(handle, stored);
    }
    FileSeek(handle, 0, soFromBeginning);
    if (size >= 4 && stored == size) return true;
    ShowDamaged();
    return false;
}

int TPertHeader::ParseFileVersion(const std::string& text)
{
    double value = 0.0;
    if (!ParseDecimal(text, value) || value < 2.0) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

double TPertHeader::ParseProgramVersion(const std::string& text)
{
    double value = 0.0;
    return ParseDecimal(text, value) ? value : 1.0;
}

bool TPertHeader::LoadFromFile(const std::string& path)
{
    const std::string fsPath = FileSystemPath(path);
    if (!FileExists(fsPath)) return false;
    // Read-only: a plan that may not be written still opens.
    const int handle = FileOpen(fsPath, fmOpenRead);
    if (handle < 0) {
        ShowDamaged();
        return false;
    }
    HandleCloser closer(handle);
    // The records this open remembers (to pass over repeats of them) go back
    // when it ends.
    TFileReadContext memory(handle);
    if (!CheckFileLength(handle)) return false;
    const std::string versionText = ReadCountedString(handle);

    auto loaded = std::make_unique<Tpertgra>();
    if (!ReadBody(handle, path, versionText, *loaded)) return false;
    plan_->AdoptLoadedPlan(*loaded);
    // Files older than the version text "2" kept no spacing of their own.
    if (ParseFileVersion(versionText) < 2) plan_->ArrangeRows();
    return true;
}

bool TPertHeader::ReadBody(int handle, const std::string& path, const std::string& versionText, Tpertgra& loaded)
{
    const bool current = ParseFileVersion(versionText) >= 2;
    const double programVersion = current ? 0.0 : ParseProgramVersion(versionText);
    loaded.SetDocumentState({path, true, false});
    bool ok = current ? loaded.LoadFromFile(handle) : loaded.LoadFromOldFile(handle, path, programVersion);
    // The section must end exactly where the length trailer begins.
    ok = ok && !FileIsDamaged(handle) && FileSeek(handle, 0, soFromCurrent) == FileSize(handle) - 4;
    if (!ok) {
        ShowDamaged();
        return false;
    }
    loaded.RebuildOlderResourceLists(!current && programVersion < kTypedResourcesSince);
    return true;
}
