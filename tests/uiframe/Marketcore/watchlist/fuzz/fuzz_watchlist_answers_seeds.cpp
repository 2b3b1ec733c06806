// Writes the loopback watch-list service's answers into the corpus folder given as the only argument,
// each behind the byte that picks its handler.
#include <httplib.h>

#include <fstream>
#include <string>

#include "WatchListPeer.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  peers::WatchListPeer peer("seedkey");
  peer.AddUser("ut", "u1");
  peers::WatchGroup def;
  def.gid = "1";
  def.name = peers::WatchListPeer::DefaultGroupUtf8();
  def.codes = {"113$a", "113$b", "8$04110609"};
  def.tops = {"113$a"};
  def.history[1] = def.codes;
  peer.SetGroups("ut", {def, peers::WatchGroup{"2", "B", 1, {"114$c"}, {}, 1, {{1, {"114$c"}}}}});
  peer.SetFrequencyConfig(
      R"({"QInterval":"60","UInterval":"900","Domains":[{"Priority":"0.3","Myfavor":{"Domain":"http://a"}},)"
      R"({"Priority":"1","Myfavor":{"Domain":"http://b"}}]})");
  if (!peer.Start()) return 1;
  httplib::Client client("127.0.0.1", peer.Port());
  const httplib::Headers headers{{"appkey", "seedkey"}, {"ut", "ut"}};
  struct Seed {
    char selector;
    const char* path;
    const char* body;
  };
  const Seed seeds[] = {
      {0, "/ggandstkhdfallpt", R"({"ggstkreq":[{"gid":"1","ver":"1"}]})"},
      {1, "/ushdfallpt",
       R"({"allreq":[{"gid":"1","ver":"1","name":"自选股","scs":"113$b,113$a","stknum":"2","tpscs":"113$a","oprflag":"1"},{"gid":"2","ver":"1","name":"B","oprflag":"0"}]})"},
      {2, "/asmglot", R"({"allreq":[{"gid":"2","name":"B","scs":"114$d"},{"gid":"","name":"N","scs":"113$n"}]})"},
      {2, "/asmglot", R"({"allreq":[{"gid":"2","name":"B","scs":"114$d"}]})"},
      {3, "/dslotmg", R"({"allreq":[{"gid":"2","name":"B","scs":"114$c,114$x"}]})"},
      {4, "/sortmg", R"({"allreq":[{"gid":"1","ver":"2","scs":"113$a,113$b","tpscs":""},{"gid":"9","ver":"1","scs":"","tpscs":""}]})"},
      {5, "/ckgn", R"({"gn":"B"})"},
      {5, "/ckgn", R"({"gn":"N"})"},
  };
  int n = 0;
  for (const Seed& seed : seeds) {
    auto res = client.Post(seed.path, headers, seed.body, "application/json");
    if (!res) return 1;
    std::ofstream(dir + "/answer" + std::to_string(n++), std::ios::binary) << seed.selector << res->body;
  }
  auto res = client.Get("/config/v1/base/serverinfo_pc");
  if (!res) return 1;
  std::ofstream(dir + "/frequency", std::ios::binary) << static_cast<char>(6) << res->body;
  peer.Stop();
  return 0;
}
