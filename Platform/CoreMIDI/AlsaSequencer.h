// The sequencer calls the ALSA driver makes, behind one thin interface: alsa-lib's in the program, a model of
// the kernel's in the tests. Every call returns what alsa-lib returns (a negative errno value on failure);
// events are alsa-lib's own, so that both sides read them alike.
#pragma once

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cstddef>
#include <string>

namespace KZMIDI {

struct SAlsaClientInfo {
  int client = -1;
  std::string name;
  snd_seq_client_type_t type = SND_SEQ_USER_CLIENT;
  int card = -1;  // the sound card a kernel client belongs to, -1 none
};

struct SAlsaPortInfo {
  int port = -1;
  std::string name;
  unsigned int capability = 0;
};

class IAlsaSequencer {
 public:
  virtual ~IAlsaSequencer() = default;

  // A duplex, non-blocking sequencer client of the given name.
  virtual int Open(const char* clientName) = 0;
  // Forgets the client with its ports and subscriptions; nothing is called on a closed sequencer but Open.
  virtual void Close() = 0;
  virtual int ClientId() = 0;
  virtual int CreateSimplePort(const char* name, unsigned int capabilities, unsigned int type) = 0;
  // The kernel's input pool, in cells, and alsa-lib's input buffer, in bytes.
  virtual int SetClientPoolInput(std::size_t cells) = 0;
  virtual int SetInputBufferSize(std::size_t bytes) = 0;

  // Subscriptions of our port: from another port's output, and to another port's input.
  virtual int ConnectFrom(int myPort, int client, int port) = 0;
  virtual int DisconnectFrom(int myPort, int client, int port) = 0;
  virtual int ConnectTo(int myPort, int client, int port) = 0;
  virtual int DisconnectTo(int myPort, int client, int port) = 0;

  virtual int EventOutputDirect(snd_seq_event_t* event) = 0;
  // The next received event, valid until the next call; -EAGAIN when there is none.
  virtual int EventInput(snd_seq_event_t** event) = 0;
  virtual int PollDescriptorsCount(short events) = 0;
  virtual int PollDescriptors(pollfd* fds, unsigned int space, short events) = 0;

  // The client after info.client (-1: the first), and the port of a client after info.port; false at the end.
  virtual bool QueryNextClient(SAlsaClientInfo& info) = 0;
  virtual bool QueryNextPort(int client, SAlsaPortInfo& info) = 0;
  // The long name of a sound card ("<name> at usb-..., full speed" for a USB device).
  virtual int CardLongName(int card, std::string& name) = 0;
};

// The real sequencer through alsa-lib.
class CAlsaLibSequencer : public IAlsaSequencer {
 public:
  CAlsaLibSequencer() = default;
  ~CAlsaLibSequencer() override;
  CAlsaLibSequencer(const CAlsaLibSequencer&) = delete;
  CAlsaLibSequencer& operator=(const CAlsaLibSequencer&) = delete;

  int Open(const char* clientName) override;
  void Close() override;
  int ClientId() override;
  int CreateSimplePort(const char* name, unsigned int capabilities, unsigned int type) override;
  int SetClientPoolInput(std::size_t cells) override;
  int SetInputBufferSize(std::size_t bytes) override;
  int ConnectFrom(int myPort, int client, int port) override;
  int DisconnectFrom(int myPort, int client, int port) override;
  int ConnectTo(int myPort, int client, int port) override;
  int DisconnectTo(int myPort, int client, int port) override;
  int EventOutputDirect(snd_seq_event_t* event) override;
  int EventInput(snd_seq_event_t** event) override;
  int PollDescriptorsCount(short events) override;
  int PollDescriptors(pollfd* fds, unsigned int space, short events) override;
  bool QueryNextClient(SAlsaClientInfo& info) override;
  bool QueryNextPort(int client, SAlsaPortInfo& info) override;
  int CardLongName(int card, std::string& name) override;

 private:
  snd_seq_t* mSeq = nullptr;
};

}  // namespace KZMIDI
