// 20,000 favourites in 100 folders: making the favourites manager with the two windows' menus
// (what the program does at start) and showing the manager must not block the program.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <filesystem>
#include <string>

#include "collections/CollectionFiles.h"
#include "collections/CollectionsHost.h"
#include "collections/UnFavo.h"

namespace vellumar {
namespace {

// Together 20000 favourites: 100 folders of 200 each.
constexpr int kFolders = 100;
constexpr int kPerFolder = 200;

// A host with no current file and no active reading; opening reports success and a save query
// always proceeds, so the manager never waits on it.
class BenchHost final : public ICollectionsHost {
public:
    std::string CurrentFile() const override { return {}; }
    bool ReadingActive() const override { return false; }
    void GotoOffset(std::int64_t) override {}
    void RememberPosition(const std::string&, std::int64_t) override {}
    bool OpenPath(const std::string&, bool) override { return true; }
    void OpenForReading() override {}
    bool QuerySaveModified() override { return true; }
};

// A data directory whose "Favorite.dat" holds kFolders * kPerFolder favourites.
std::string ManyFavorites() {
    // The directory is fixed, not per process; it is created if needed and removed at the end of
    // the benchmark.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vellumar-bench-fav";
    std::filesystem::create_directories(dir);
    CollectionTree tree(FavoriteFolderSpec("Favorite"));
    for (int f = 0; f < kFolders; ++f) {
        TreeNode& folder = tree.Add(tree.Root(), FavoriteFolderSpec("folder " + std::to_string(f)));
        for (int i = 0; i < kPerFolder; ++i) {
            // Names like "book 3-17", each with its own path under /books.
            const std::string name = "book " + std::to_string(f) + "-" + std::to_string(i);
            tree.Add(folder, FavoriteSpec(name, "/books/" + name + ".txt"));
        }
    }
    const std::string path = (dir / kFavoriteFile).string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    // The whole tree is formatted into one string, then written at once.
    const std::string text = tree.Format();
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    // Returned with a trailing slash, as the manager's data directory.
    return dir.string() + "/";
}

// Each menu holds two entries and a separator before the manager attaches to it; the caller owns
// it.
QMenu* FavoriteMenu() {
    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("&Add to Favorite..."));
    menu->addAction(QStringLiteral("&Clean Farvorite"));
    menu->addSeparator();
    return menu;
}

void BM_FavoritesAtStart(benchmark::State& state) {
    const std::string dataDir = ManyFavorites();
    BenchHost host;
    for (auto _ : state) {
        QMenu* explorerMenu = FavoriteMenu();
        QMenu* readingMenu = FavoriteMenu();
        {
            TFmFavorite favorites(dataDir, host);
            favorites.AttachMenu(explorerMenu);
            favorites.AttachMenu(readingMenu);
            // Shown and painted once, as the reader sees it.
            favorites.SetRunner([](QDialog& dialog) {
                dialog.show();
                benchmark::DoNotOptimize(dialog.grab());
                dialog.hide();
                // 0 is returned as the dialog's result.
                return 0;
            });
            favorites.ShowManage();
        }
        delete explorerMenu;
        delete readingMenu;
    }
    std::filesystem::remove_all(std::filesystem::path(dataDir));
}
BENCHMARK(BM_FavoritesAtStart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vellumar
