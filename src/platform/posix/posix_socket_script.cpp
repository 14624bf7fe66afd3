// posix_socket_script.cpp: the scripted peer: steps on the virtual clock turned into socket deliveries.
#include "platform/posix/posix_socket_script.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/posix/posix_event_loop.h"
#include "platform/posix/posix_socket_internal.h"

namespace {

// The first three kinds answer a connection attempt and begin a segment of steps. The others run
// for the connection so answered, except that pauses directly before a connection step delay its
// answer.
enum StepKind {
  kStepAccept,
  kStepRefuse,
  kStepIgnoreConnect,
  kStepExpectRequest,
  kStepReply,
  kStepPause,
  kStepClose,
  kStepStaySilent,
  kStepFailSend,
};

bool IsConnectionStep(StepKind kind) {
  return kind == kStepAccept || kind == kStepRefuse || kind == kStepIgnoreConnect;
}

// Applies to local ports first to last, both ends included. Rules are tried in the order they were
// added and the first match decides.
struct PortRule {
  int first, last;
  int milliseconds;
  bool failAtOnce;  // SocketConnect fails, rather than a refusal later
};

struct ScriptedConnection {
  // Points into an Entry that the scripts map owns on the heap, so it holds until
  // ResetPosixScripts clears both containers.
  SocketScript::Data* script;
  SocketConnection connection;
  std::string untaken;  // sent by the client, not yet taken by ExpectRequest
  bool failNextSend = false;
};

}  // namespace

struct SocketScript::Data {
  struct Step {
    StepKind kind;
    std::string bytes;
    std::vector<size_t> cuts;
    int milliseconds;
  };
  SocketScript* self = nullptr;
  std::vector<Step> steps;
  // Index of the next step to run, shared by all connections of this script; it only moves
  // forward.
  size_t next = 0;
  std::vector<PortRule> rules;
  // The connection that runs the steps now (-1: none), and its time.
  int running = -1;
  // The virtual time at which the next queued delivery falls due. It can lie ahead of the clock,
  // because steps are turned into deliveries in advance.
  long long readyAt = 0;

  int attempts = 0;
  std::vector<int> attemptPorts;
  int accepted = 0;
  std::vector<std::string> requests;
  std::string received;
};

namespace {

// Data and its SocketScript point at each other, so an Entry stays at one heap address for its
// whole life.
struct Entry {
  SocketScript::Data data;
  std::unique_ptr<SocketScript> script;
};

std::map<std::string, std::unique_ptr<Entry>> scripts;
// A handle is an index into this vector. Closed connections keep their slot, so handles given out
// earlier still name the right one.
std::vector<ScriptedConnection> connections;

// Host and port are joined by a line feed. Leading zeros go only from an all-digit port: "080"
// gives "80" and "000" gives "0", while an empty or non-numeric port is kept as written.
std::string ScriptKey(const std::string& host, const std::string& port) {
  std::string key;
  for (char c : host) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Ports compare by their number: "080" is "80".
  size_t digits = port.find_first_not_of('0');
  bool numeric = !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
  std::string number = !numeric ? port : digits == std::string::npos ? "0" : port.substr(digits);
  return key + '\n' + number;
}

// The index of the next connection step at or after from, else the end; the
// pauses right before a connection step belong to the attempt it answers.
size_t SegmentEnd(const SocketScript::Data& data, size_t from) {
  size_t end = from;
  while (end < data.steps.size() && !IsConnectionStep(data.steps[end].kind)) ++end;
  if (end == data.steps.size()) return end;
  while (end > from && data.steps[end - 1].kind == kStepPause) --end;
  return end;
}

// Skips what is left of the segment, so the next attempt starts at its own pauses or connection
// step.
void EndSegment(SocketScript::Data& data) {
  data.next = SegmentEnd(data, data.next);
  data.running = -1;
}

// Ten bytes with cuts {7, 3, 3, 12} keep 3 and 7, and arrive as pieces of 3, 4 and 3 bytes. All
// pieces share one due time and rely on the queue keeping their order.
void QueuePieces(const SocketScript::Data::Step& step, long long due, SocketConnection connection) {
  std::vector<size_t> cuts;
  for (size_t cut : step.cuts) {
    if (cut > 0 && cut < step.bytes.size()) cuts.push_back(cut);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  cuts.push_back(step.bytes.size());
  size_t start = 0;
  for (size_t cut : cuts) {
    // Fails only for an empty reply, which therefore queues no delivery.
    if (cut > start) {
      std::string piece = step.bytes.substr(start, cut - start);
      PosixQueueSocketDelivery(due, connection, kDeliverData, piece);
    }
    start = cut;
  }
}

// Runs the running connection's steps until one must wait for the client, or
// its segment ends.
void RunSteps(SocketScript::Data& data) {
  while (data.running >= 0 && data.next < data.steps.size()) {
    // Also true at pauses that belong to the next attempt, which must not be spent on this
    // connection.
    if (data.next == SegmentEnd(data, data.next)) {
      data.running = -1;
      return;
    }
    ScriptedConnection& connection = connections[static_cast<size_t>(data.running)];
    const SocketScript::Data::Step& step = data.steps[data.next];
    switch (step.kind) {
      case kStepPause:
        // Nothing waits here: the pause only moves the due time of later deliveries.
        data.readyAt += step.milliseconds;
        break;
      case kStepExpectRequest: {
        size_t end = connection.untaken.find("\r\n\r\n");
        // Leaves running and next as they are, so that PosixScriptSend tries this same step again
        // when more bytes come.
        if (end == std::string::npos) return;
        data.requests.push_back(connection.untaken.substr(0, end + 4));
        connection.untaken.erase(0, end + 4);
        // A request that comes before a pause is over does not shorten it: with readyAt 100, a
        // request at 40 keeps 100, while one at 250 moves it to 250.
        data.readyAt = std::max(data.readyAt, VirtualClockNow());
        break;
      }
      case kStepReply:
        QueuePieces(step, data.readyAt, connection.connection);
        break;
      case kStepClose:
        // Queued after the replies and never due before them, so the client gets the data first.
        PosixQueueSocketDelivery(data.readyAt, connection.connection, kDeliverPeerClosed);
        ++data.next;
        EndSegment(data);
        return;
      case kStepStaySilent:
        ++data.next;
        EndSegment(data);
        return;
      case kStepFailSend:
        connection.failNextSend = true;
        break;
      default:
        return;  // a connection step ends the segment above
    }
    ++data.next;
  }
  if (data.next >= data.steps.size()) data.running = -1;
}

// Answers an attempt with the script's next connection step.
void AnswerAttempt(SocketScript::Data& data, int handle) {
  const SocketConnection connection = connections[static_cast<size_t>(handle)].connection;
  data.running = -1;
  // Time starts afresh for each attempt: one made at 200 with a Pause(50) before Refuse is refused
  // at 250.
  data.readyAt = VirtualClockNow();
  while (data.next < data.steps.size() && data.steps[data.next].kind == kStepPause) {
    data.readyAt += data.steps[data.next].milliseconds;
    ++data.next;
  }
  if (data.next >= data.steps.size()) {
    PosixQueueSocketDelivery(data.readyAt, connection, kDeliverRefused);
    return;
  }
  StepKind kind = data.steps[data.next].kind;
  ++data.next;
  if (kind == kStepAccept) {
    ++data.accepted;
    // Must be queued before RunSteps, since a reply without a pause has the same due time and
    // would otherwise come before the Connect event.
    PosixQueueSocketDelivery(data.readyAt, connection, kDeliverConnected);
    // RunSteps does nothing unless a connection is running.
    data.running = handle;
    RunSteps(data);
    return;
  }
  if (kind == kStepRefuse) PosixQueueSocketDelivery(data.readyAt, connection, kDeliverRefused);
  // Steps written after a Refuse or IgnoreConnect have no connection to run on and are skipped.
  EndSegment(data);
}

SocketScript& Add(SocketScript::Data* data, StepKind kind, const std::string& bytes = std::string(),
                  const std::vector<size_t>& cuts = {}, int milliseconds = 0) {
  data->steps.push_back(SocketScript::Data::Step{kind, bytes, cuts, milliseconds});
  return *data->self;
}

}  // namespace

SocketScript& SocketScript::Accept() { return Add(data_, kStepAccept); }
SocketScript& SocketScript::Refuse() { return Add(data_, kStepRefuse); }
SocketScript& SocketScript::IgnoreConnect() { return Add(data_, kStepIgnoreConnect); }
SocketScript& SocketScript::ExpectRequest() { return Add(data_, kStepExpectRequest); }

SocketScript& SocketScript::Reply(const std::string& bytes, const std::vector<size_t>& cuts) {
  return Add(data_, kStepReply, bytes, cuts);
}

SocketScript& SocketScript::Pause(int milliseconds) {
  // Negative times count as 0, so readyAt never moves back.
  return Add(data_, kStepPause, std::string(), {}, milliseconds > 0 ? milliseconds : 0);
}

SocketScript& SocketScript::Close() { return Add(data_, kStepClose); }
SocketScript& SocketScript::StaySilent() { return Add(data_, kStepStaySilent); }
SocketScript& SocketScript::FailSend() { return Add(data_, kStepFailSend); }

SocketScript& SocketScript::RefuseFromLocalPorts(int first, int last, int milliseconds) {
  data_->rules.push_back(PortRule{first, last, milliseconds > 0 ? milliseconds : 0, false});
  return *this;
}

SocketScript& SocketScript::FailConnectFromLocalPorts(int first, int last) {
  data_->rules.push_back(PortRule{first, last, 0, true});
  return *this;
}

int SocketScript::Attempts() const { return data_->attempts; }
std::vector<int> SocketScript::AttemptLocalPorts() const { return data_->attemptPorts; }
int SocketScript::Accepted() const { return data_->accepted; }
std::vector<std::string> SocketScript::Requests() const { return data_->requests; }
std::string SocketScript::Received() const { return data_->received; }

int SocketScript::StepsLeft() const {
  return static_cast<int>(data_->steps.size() - std::min(data_->next, data_->steps.size()));
}

SocketScript& ScriptPeer(const std::string& host, const std::string& port) {
  // The lookup itself registers the script, even when a test only wants to read its records. A
  // script without steps refuses its attempts instead of letting them reach the network.
  std::unique_ptr<Entry>& entry = scripts[ScriptKey(host, port)];
  if (!entry) {
    entry.reset(new Entry());
    entry->script.reset(new SocketScript(&entry->data));
    entry->data.self = entry->script.get();
  }
  return *entry->script;
}

ScriptConnectResult PosixScriptConnect(const std::string& host, const std::string& port,
                                       int localPort, SocketConnection connection, int* handle) {
  // Uses find, because indexing the map would add an empty entry for a host that has no script.
  auto found = scripts.find(ScriptKey(host, port));
  if (found == scripts.end()) return kNoScript;
  SocketScript::Data& data = found->second->data;
  // Counted before the rules are tried, so attempts that a rule fails or refuses are recorded too.
  ++data.attempts;
  data.attemptPorts.push_back(localPort);
  for (const PortRule& rule : data.rules) {
    if (localPort < rule.first || localPort > rule.last) continue;
    // No connection is made here and *handle stays unset.
    if (rule.failAtOnce) return kScriptFailsConnect;
    connections.push_back(ScriptedConnection{&data, connection, std::string(), false});
    *handle = static_cast<int>(connections.size() - 1);
    PosixQueueSocketDelivery(VirtualClockNow() + rule.milliseconds, connection, kDeliverRefused);
    return kScriptTakesConnect;
  }
  connections.push_back(ScriptedConnection{&data, connection, std::string(), false});
  *handle = static_cast<int>(connections.size() - 1);
  // The connection must already be in the vector, because AnswerAttempt looks it up by its handle.
  AnswerAttempt(data, *handle);
  return kScriptTakesConnect;
}

bool PosixScriptSend(int handle, const std::string& bytes) {
  if (handle < 0 || static_cast<size_t>(handle) >= connections.size()) return false;
  ScriptedConnection& connection = connections[static_cast<size_t>(handle)];
  // Tested before anything is recorded, so the bytes of a failed send appear neither in Received()
  // nor in a request. The flag is spent by one send.
  if (connection.failNextSend) {
    connection.failNextSend = false;
    return false;
  }
  SocketScript::Data& data = *connection.script;
  data.received += bytes;
  if (data.running != handle) return true;  // a connection the script is done with reads on
  // Bytes add up over sends, so a request split over several is still found, and anything after
  // its end waits for the next ExpectRequest.
  connection.untaken += bytes;
  RunSteps(data);
  return true;
}

void PosixScriptClientClosed(int handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= connections.size()) return;
  SocketScript::Data& data = *connections[static_cast<size_t>(handle)].script;
  // Only the running connection may skip steps; the late close of an older one must not use up
  // those of its successor.
  if (data.running == handle) EndSegment(data);
}

void ResetPosixScripts() {
  // Both go together, since connections point into the scripts. Handles from before are then out
  // of range until new connections are made.
  scripts.clear();
  connections.clear();
}
