import { block_level, joined_samples } from './wav_file';

// Capturing the microphone's samples while a take runs: an audio worklet tap where the browser
// has one, else a script processor, else the platform's media recorder (decoded when it stops).

export interface CapturedTake {
  readonly samples: Float32Array<ArrayBuffer>;
  readonly rate: number;
}

export interface VoiceCapture {
  /** The latest block's level, 0..1, for the meter. */
  readonly level: () => number;
  /** Ends the capture and answers its samples; the stream's tracks are stopped. */
  readonly stop: () => Promise<CapturedTake>;
  /** Ends the capture and drops what it had. */
  readonly cancel: () => void;
}

const TAP_PROCESSOR = 'vantorix-voice-tap';
const TAP_SOURCE = `registerProcessor('${TAP_PROCESSOR}', class extends AudioWorkletProcessor {
  process(inputs) { const channel = inputs[0] && inputs[0][0]; if (channel) this.port.postMessage(channel.slice(0)); return true; }
});`;
const SCRIPT_BLOCK = 4096;

function stop_tracks(stream: MediaStream) {
  for (const track of stream.getTracks()) track.stop();
}

async function worklet_tap(context: AudioContext, source: MediaStreamAudioSourceNode, onBlock: (block: Float32Array) => void): Promise<AudioNode | null> {
  if (context.audioWorklet === undefined || typeof AudioWorkletNode === 'undefined') return null;
  const address = URL.createObjectURL(new Blob([TAP_SOURCE], { type: 'text/javascript' }));
  try {
    await context.audioWorklet.addModule(address);
  } catch {
    // A page whose policy refuses script from blob addresses cannot load the tap; the script processor serves.
    return null;
  } finally {
    URL.revokeObjectURL(address);
  }
  const tap = new AudioWorkletNode(context, TAP_PROCESSOR, { numberOfInputs: 1, numberOfOutputs: 0, channelCount: 1 });
  tap.port.onmessage = (event: MessageEvent<Float32Array>) => onBlock(event.data);
  source.connect(tap);
  return tap;
}

function script_tap(context: AudioContext, source: MediaStreamAudioSourceNode, onBlock: (block: Float32Array) => void): AudioNode | null {
  if (typeof context.createScriptProcessor !== 'function') return null;
  const processor = context.createScriptProcessor(SCRIPT_BLOCK, 1, 1);
  processor.onaudioprocess = (event) => onBlock(event.inputBuffer.getChannelData(0).slice(0));
  source.connect(processor);
  // A script processor runs only while connected to the output; it writes silence there.
  processor.connect(context.destination);
  return processor;
}

async function sample_capture(stream: MediaStream): Promise<VoiceCapture | null> {
  if (typeof AudioContext === 'undefined') return null;
  const context = new AudioContext();
  const source = context.createMediaStreamSource(stream);
  const blocks: Float32Array[] = [];
  let level = 0;
  const onBlock = (block: Float32Array) => {
    blocks.push(block);
    level = block_level(block);
  };
  const tap = (await worklet_tap(context, source, onBlock)) ?? script_tap(context, source, onBlock);
  if (tap === null) {
    await context.close();
    return null;
  }
  const end = async () => {
    source.disconnect();
    tap.disconnect();
    stop_tracks(stream);
    await context.close();
  };
  return {
    level: () => level,
    stop: async () => {
      await end();
      return { samples: joined_samples(blocks), rate: context.sampleRate };
    },
    cancel: () => void end(),
  };
}

function recorder_capture(stream: MediaStream): VoiceCapture | null {
  if (typeof MediaRecorder === 'undefined') return null;
  const recorder = new MediaRecorder(stream);
  const chunks: Blob[] = [];
  recorder.ondataavailable = (event) => chunks.push(event.data);
  recorder.start(250);
  const stopped = () =>
    new Promise<void>((done) => {
      recorder.onstop = () => done();
      recorder.stop();
    });
  return {
    level: () => 0,
    stop: async () => {
      await stopped();
      stop_tracks(stream);
      const context = new OfflineAudioContext(1, 1, 48_000);
      const decoded = await context.decodeAudioData(await new Blob(chunks).arrayBuffer());
      return { samples: decoded.getChannelData(0).slice(0), rate: decoded.sampleRate };
    },
    cancel: () => {
      if (recorder.state !== 'inactive') recorder.stop();
      stop_tracks(stream);
    },
  };
}

/** Starts capturing an open microphone stream; null when this browser has no way to. */
export async function start_voice_capture(stream: MediaStream): Promise<VoiceCapture | null> {
  return (await sample_capture(stream)) ?? recorder_capture(stream);
}

/** The take at `rate` Hz, through the browser's own resampler. */
export async function resampled(take: CapturedTake, rate: number): Promise<Float32Array<ArrayBuffer>> {
  if (take.rate === rate || take.samples.length === 0) return take.samples;
  const length = Math.max(1, Math.round((take.samples.length * rate) / take.rate));
  const context = new OfflineAudioContext(1, length, rate);
  const buffer = context.createBuffer(1, take.samples.length, take.rate);
  buffer.copyToChannel(take.samples, 0);
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  source.start();
  return (await context.startRendering()).getChannelData(0).slice(0);
}

/** Whether the WAV file decodes again here, as a player of the take would. */
export async function decodes_back(wav: Uint8Array<ArrayBuffer>): Promise<boolean> {
  try {
    const context = new OfflineAudioContext(1, 1, 48_000);
    const decoded = await context.decodeAudioData(wav.slice().buffer);
    return decoded.length > 0;
  } catch {
    return false;
  }
}
