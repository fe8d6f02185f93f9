import { type DecodedAudioCache, decode_clip } from '../export/mix/clip_audio';
import { audio_clip_address } from '../../edit_model/audio/clip_addresses';
import { type ClipCue, GAIN_SMOOTHING_S, source_keeps, type StartedSource } from './clip_playback';

interface Playing {
  readonly node: AudioBufferSourceNode;
  readonly gain: GainNode;
  readonly started: StartedSource;
}

const NO_MEDIA: ReadonlyMap<string, string> = new Map();

/**
 * The audio tracks of the preview through WebAudio: each frame the clips that should sound are
 * played from their media position at the player's speed, a source kept while it is close enough
 * and restarted otherwise. The context is made on the first play; its resumption is asked for and
 * never waited on, as an engine may keep it suspended for good, and then the clips stay silent
 * while the video plays on. Main thread only.
 */
export class PreviewClipPlayer {
  private context: AudioContext | null = null;
  private readonly buffers = new Map<string, AudioBuffer | 'loading' | 'failed'>();
  private readonly playing = new Map<string, Playing>();

  constructor(
    private readonly cache: DecodedAudioCache,
    private readonly addressOf: (mediaId: string) => string | null = (mediaId) => audio_clip_address(mediaId, NO_MEDIA),
  ) {}

  /** Called when playback starts with clips in the edit. */
  start(): void {
    if (this.context === null) {
      if (typeof AudioContext === 'undefined') return;
      this.context = new AudioContext();
    }
    if (this.context.state === 'suspended') this.context.resume().catch(() => undefined);
  }

  /** One frame: `cues` sound at `rate` (0 while paused, seeking or waiting), everything else stops. */
  frame(cues: readonly ClipCue[], rate: number): void {
    const context = this.context;
    if (context === null || context.state !== 'running' || rate <= 0 || cues.length === 0) return this.stopAll();
    const now = context.currentTime;
    const sounding = new Set<string>();
    for (const cue of cues) {
      const buffer = this.buffer(cue.clip.mediaId, context);
      if (buffer === null) continue;
      sounding.add(cue.clip.id);
      const clipRate = rate * (cue.clip.speed ?? 1);
      const current = this.playing.get(cue.clip.id);
      if (current !== undefined && source_keeps(current.started, now, cue.mediaS, clipRate)) {
        current.gain.gain.setTargetAtTime(cue.gain, now, GAIN_SMOOTHING_S);
        continue;
      }
      this.stop(cue.clip.id);
      this.playing.set(cue.clip.id, this.play(context, buffer, cue, clipRate, now));
    }
    for (const id of [...this.playing.keys()]) if (!sounding.has(id)) this.stop(id);
  }

  stopAll(): void {
    for (const id of [...this.playing.keys()]) this.stop(id);
  }

  dispose(): void {
    this.stopAll();
    this.context?.close().catch(() => undefined);
    this.context = null;
  }

  private play(context: AudioContext, buffer: AudioBuffer, cue: ClipCue, rate: number, now: number): Playing {
    const { clip } = cue;
    const node = context.createBufferSource();
    node.buffer = buffer;
    node.playbackRate.value = rate;
    const endMs = clip.mediaEndMs ?? clip.mediaDurationMs ?? buffer.duration * 1000;
    const loop = clip.loop && endMs > clip.mediaOffsetMs ? { startS: clip.mediaOffsetMs / 1000, endS: endMs / 1000 } : null;
    if (loop !== null) {
      node.loop = true;
      node.loopStart = loop.startS;
      node.loopEnd = loop.endS;
    }
    const gain = context.createGain();
    gain.gain.value = cue.gain;
    node.connect(gain).connect(context.destination);
    node.start(0, Math.min(cue.mediaS, buffer.duration));
    return { node, gain, started: { fromS: cue.mediaS, startedAtS: now, rate, loop } };
  }

  private stop(id: string): void {
    const current = this.playing.get(id);
    if (current === undefined) return;
    this.playing.delete(id);
    try {
      current.node.stop();
    } catch {
      // A source that had not started or had ended already.
    }
    current.node.disconnect();
    current.gain.disconnect();
  }

  // The clip's sound once it is decoded; the first ask starts the decoding through the shared cache.
  private buffer(mediaId: string, context: AudioContext): AudioBuffer | null {
    const known = this.buffers.get(mediaId);
    if (known !== undefined) return typeof known === 'string' ? null : known;
    // A sound of the library whose address has not come yet is asked for again at a later frame.
    const address = this.addressOf(mediaId);
    if (address === null) return null;
    this.buffers.set(mediaId, 'loading');
    this.cache.load(mediaId, () => decode_clip(address, undefined, globalThis)).then(
      (decoded) => {
        const length = decoded.planes[0]?.length ?? 0;
        if (length === 0) {
          this.buffers.set(mediaId, 'failed');
          return;
        }
        const buffer = context.createBuffer(decoded.planes.length, length, decoded.sampleRate);
        decoded.planes.forEach((plane, channel) => buffer.copyToChannel(plane as Float32Array<ArrayBuffer>, channel));
        this.buffers.set(mediaId, buffer);
      },
      () => this.buffers.set(mediaId, 'failed'),
    );
    return null;
  }
}
