/*
 * Carries the driver's sequencer calls to ALSA on a single handle, which a successful open sets
 * and closing clears. Results pass through as ALSA gives them, negative on failure, and the driver
 * acts on particular codes, so they must not be flattened. Calls that use the handle don't check
 * it and need a successful open first; only closing accepts a null one. There is no locking here:
 * the driver makes its calls under its own mutex.
 */
#include <cerrno>
#include <cstdlib>

#include "Platform/CoreMIDI/AlsaSequencer.h"

namespace KZMIDI {

namespace {

// A machine without a sequencer is an ordinary case, not one to report on the terminal. The handler is the
// library's only one; nothing else in the program uses ALSA while the sequencer opens.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Silences the library's process-wide error handler for one scope and puts the former one back on
// every way out. A copy would restore it twice, so copying is deleted.
class StQuietAlsa {
 public:
  StQuietAlsa() : mFormer(snd_lib_error) { snd_lib_error_set_handler(&QuietAlsaError); }
  ~StQuietAlsa() { snd_lib_error_set_handler(mFormer); }
  StQuietAlsa(const StQuietAlsa&) = delete;
  StQuietAlsa& operator=(const StQuietAlsa&) = delete;

 private:
  snd_lib_error_handler_t mFormer;
};

}  // namespace

CAlsaLibSequencer::~CAlsaLibSequencer() { Close(); }

// Non-blocking mode lets the read loop drain input until -EAGAIN and lets a send see a full pool
// as -EAGAIN instead of sleeping with the driver's mutex held. If only the naming fails, the
// handle stays open and the caller must close it, as the driver does on any negative result.
int CAlsaLibSequencer::Open(const char* clientName) {
  const StQuietAlsa quiet;
  const int result = snd_seq_open(&mSeq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
  if (result < 0) {
    mSeq = nullptr;
    return result;
  }
  return snd_seq_set_client_name(mSeq, clientName);
}

void CAlsaLibSequencer::Close() {
  if (mSeq != nullptr) {
    snd_seq_close(mSeq);
    mSeq = nullptr;
  }
}

int CAlsaLibSequencer::ClientId() { return snd_seq_client_id(mSeq); }

int CAlsaLibSequencer::CreateSimplePort(const char* name, unsigned int capabilities, unsigned int type) {
  return snd_seq_create_simple_port(mSeq, name, capabilities, type);
}

int CAlsaLibSequencer::SetClientPoolInput(std::size_t cells) { return snd_seq_set_client_pool_input(mSeq, cells); }

int CAlsaLibSequencer::SetInputBufferSize(std::size_t bytes) { return snd_seq_set_input_buffer_size(mSeq, bytes); }

int CAlsaLibSequencer::ConnectFrom(int myPort, int client, int port) {
  return snd_seq_connect_from(mSeq, myPort, client, port);
}

int CAlsaLibSequencer::DisconnectFrom(int myPort, int client, int port) {
  return snd_seq_disconnect_from(mSeq, myPort, client, port);
}

int CAlsaLibSequencer::ConnectTo(int myPort, int client, int port) {
  return snd_seq_connect_to(mSeq, myPort, client, port);
}

int CAlsaLibSequencer::DisconnectTo(int myPort, int client, int port) {
  return snd_seq_disconnect_to(mSeq, myPort, client, port);
}

int CAlsaLibSequencer::EventOutputDirect(snd_seq_event_t* event) { return snd_seq_event_output_direct(mSeq, event); }

int CAlsaLibSequencer::EventInput(snd_seq_event_t** event) { return snd_seq_event_input(mSeq, event); }

int CAlsaLibSequencer::PollDescriptorsCount(short events) { return snd_seq_poll_descriptors_count(mSeq, events); }

int CAlsaLibSequencer::PollDescriptors(pollfd* fds, unsigned int space, short events) {
  return snd_seq_poll_descriptors(mSeq, fds, space, events);
}

// `info.client` is both cursor and result: the search takes the next higher number, so passing 14
// can yield 20 but not 14 again. At the end `info` is left unchanged.
bool CAlsaLibSequencer::QueryNextClient(SAlsaClientInfo& info) {
  snd_seq_client_info_t* clientInfo = nullptr;
  snd_seq_client_info_alloca(&clientInfo);
  snd_seq_client_info_set_client(clientInfo, info.client);
  if (snd_seq_query_next_client(mSeq, clientInfo) < 0) {
    return false;
  }
  info.client = snd_seq_client_info_get_client(clientInfo);
  // The name lies in stack memory that goes when this function returns, hence the copy.
  const char* name = snd_seq_client_info_get_name(clientInfo);
  info.name = name != nullptr ? name : "";
  info.type = snd_seq_client_info_get_type(clientInfo);
  info.card = snd_seq_client_info_get_card(clientInfo);
  return true;
}

bool CAlsaLibSequencer::QueryNextPort(int client, SAlsaPortInfo& info) {
  snd_seq_port_info_t* portInfo = nullptr;
  snd_seq_port_info_alloca(&portInfo);
  snd_seq_port_info_set_client(portInfo, client);
  snd_seq_port_info_set_port(portInfo, info.port);
  if (snd_seq_query_next_port(mSeq, portInfo) < 0) {
    return false;
  }
  info.port = snd_seq_port_info_get_port(portInfo);
  const char* name = snd_seq_port_info_get_name(portInfo);
  info.name = name != nullptr ? name : "";
  info.capability = snd_seq_port_info_get_capability(portInfo);
  return true;
}

int CAlsaLibSequencer::CardLongName(int card, std::string& name) {
  char* longName = nullptr;
  const int result = snd_card_get_longname(card, &longName);
  if (result >= 0 && longName != nullptr) {
    name = longName;
  }
  // The library allocates the string with malloc and the caller owns it; freeing null after a
  // failure does nothing.
  std::free(longName);
  return result;
}

}  // namespace KZMIDI
