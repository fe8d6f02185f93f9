import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { buffered_ms } from './buffered_ranges';
import { layer_correction } from './layer_sync';
import { play_start_ms, playback_step } from './playback_rules';

export interface PlaybackSnapshot {
  readonly playing: boolean;
  readonly ended: boolean;
  /**
   * Where the playhead rests while paused, to 0.1 s: what panels that say "at {time}" show. It
   * changes on pauses and seeks, never per frame.
   */
  readonly restingMs: number;
}

type FrameVideo = HTMLVideoElement & {
  requestVideoFrameCallback?: (callback: () => void) => number;
  cancelVideoFrameCallback?: (handle: number) => void;
};

/**
 * The preview's clock: the primary video element plays the recording and this keeps it to the
 * edit, skipping removed ranges on every presented frame (animation frames where the engine has no
 * frame callbacks) and keeping the layer videos in step. Everything that draws per frame reads
 * the time from here, never from component state. Main thread only.
 */
export class PlaybackController {
  private primary: FrameVideo | null = null;
  private readonly layers = new Set<HTMLVideoElement>();
  private readonly freshLayers = new Set<HTMLVideoElement>();
  private snapshot: PlaybackSnapshot = { playing: false, ended: false, restingMs: 0 };
  private readonly watchers = new Set<() => void>();
  private readonly bufferWatchers = new Set<(buffered: readonly TimeRange[]) => void>();
  private readonly changeWatchers = new Set<() => void>();
  private frameHandle: number | null = null;
  private animationHandle: number | null = null;
  private lastKnownMs = 0;
  private detachPrimary: (() => void) | null = null;

  constructor(private map: EditTimelineMap) {
    this.lastKnownMs = map.trim.startMs;
    this.snapshot = { ...this.snapshot, restingMs: resting(map.trim.startMs) };
  }

  setMap(map: EditTimelineMap): void {
    this.map = map;
  }

  /** The playhead in source ms, read from the video element. */
  currentMs(): number {
    if (this.primary !== null && Number.isFinite(this.primary.currentTime)) this.lastKnownMs = this.primary.currentTime * 1000;
    return this.lastKnownMs;
  }

  /** How fast the playhead moves now, in source ms per ms: the video's rate while it plays, 0 while paused, seeking or waiting for data. */
  movingRate(): number {
    const video = this.primary;
    if (video === null || !this.snapshot.playing || video.paused || video.seeking || video.readyState < HTMLMediaElement.HAVE_FUTURE_DATA) return 0;
    return video.playbackRate;
  }

  /** Whether the playhead runs by itself: playback under way. */
  moving(): boolean {
    return this.snapshot.playing;
  }

  /**
   * Calls `changed` whenever what the preview shows may have changed without the edit changing:
   * a seek asked or done, playback started or stopped, a video's picture or size arriving.
   */
  watchChanges(changed: () => void): () => void {
    this.changeWatchers.add(changed);
    return () => this.changeWatchers.delete(changed);
  }

  video(): HTMLVideoElement | null {
    return this.primary;
  }

  state(): PlaybackSnapshot {
    return this.snapshot;
  }

  subscribe(watcher: () => void): () => void {
    this.watchers.add(watcher);
    return () => this.watchers.delete(watcher);
  }

  /** Calls `watcher` with what of the recording is buffered (source ms), now and whenever that grows. */
  watchBuffered(watcher: (buffered: readonly TimeRange[]) => void): () => void {
    this.bufferWatchers.add(watcher);
    if (this.primary !== null) watcher(buffered_ms(this.primary.buffered));
    return () => this.bufferWatchers.delete(watcher);
  }

  attachPrimary(video: HTMLVideoElement | null): void {
    if (video === this.primary) return;
    this.detachPrimary?.();
    this.detachPrimary = null;
    this.stopFrames();
    this.primary = video;
    this.changed();
    if (video === null) return;
    // A new element starts at 0; the playhead stays where it stood (the trim start when the
    // editor opens). Before the element has its metadata this is its start position.
    if (Math.abs(video.currentTime * 1000 - this.lastKnownMs) > 1) video.currentTime = this.lastKnownMs / 1000;
    const onPlay = () => {
      this.update({ ...this.snapshot, playing: true, ended: false });
      this.followLayers((layer) => void layer.play().catch(() => undefined));
      this.startFrames();
    };
    const onPause = () => {
      this.update({ ...this.snapshot, playing: false, restingMs: resting(this.currentMs()) });
      this.stopFrames();
      this.followLayers((layer) => layer.pause());
      this.alignLayers();
    };
    const onTime = () => this.keepToEdit();
    const onSeeked = () => {
      this.alignLayers();
      if (video.paused) this.update({ ...this.snapshot, restingMs: resting(this.currentMs()) });
    };
    const onRate = () => this.followLayers((layer) => (layer.playbackRate = video.playbackRate));
    const onProgress = () => {
      const buffered = buffered_ms(video.buffered);
      for (const watcher of [...this.bufferWatchers]) watcher(buffered);
    };
    const onPicture = () => this.changed();
    video.addEventListener('play', onPlay);
    video.addEventListener('pause', onPause);
    video.addEventListener('timeupdate', onTime);
    video.addEventListener('seeked', onSeeked);
    video.addEventListener('ratechange', onRate);
    for (const event of BUFFER_EVENTS) video.addEventListener(event, onProgress);
    for (const event of PICTURE_EVENTS) video.addEventListener(event, onPicture);
    this.detachPrimary = () => {
      video.removeEventListener('play', onPlay);
      video.removeEventListener('pause', onPause);
      video.removeEventListener('timeupdate', onTime);
      video.removeEventListener('seeked', onSeeked);
      video.removeEventListener('ratechange', onRate);
      for (const event of BUFFER_EVENTS) video.removeEventListener(event, onProgress);
      for (const event of PICTURE_EVENTS) video.removeEventListener(event, onPicture);
    };
    onProgress();
    if (!video.paused) this.startFrames();
  }

  /** A layer video (screen or camera) that follows the primary one; returns its removal. */
  attachLayer(video: HTMLVideoElement): () => void {
    this.layers.add(video);
    this.freshLayers.add(video);
    const onReady = () => {
      this.freshLayers.add(video);
      this.alignLayers();
    };
    const onPicture = () => this.changed();
    video.addEventListener('loadeddata', onReady);
    for (const event of PICTURE_EVENTS) video.addEventListener(event, onPicture);
    return () => {
      video.removeEventListener('loadeddata', onReady);
      for (const event of PICTURE_EVENTS) video.removeEventListener(event, onPicture);
      this.layers.delete(video);
      this.freshLayers.delete(video);
    };
  }

  play(): void {
    const video = this.primary;
    if (video === null) return;
    const start = play_start_ms(this.map, this.currentMs(), this.snapshot.ended);
    if (Math.abs(start - this.currentMs()) > 1) video.currentTime = start / 1000;
    // A refused start (no user gesture yet) leaves the player paused, which it shows.
    void video.play().catch(() => undefined);
  }

  pause(): void {
    this.primary?.pause();
  }

  toggle(): void {
    if (this.primary === null) return;
    if (this.primary.paused) this.play();
    else this.pause();
  }

  seek(sourceMs: number): void {
    this.lastKnownMs = sourceMs;
    if (this.snapshot.ended) this.update({ ...this.snapshot, ended: false });
    if (this.primary !== null) this.primary.currentTime = sourceMs / 1000;
    this.changed();
  }

  dispose(): void {
    this.attachPrimary(null);
    this.layers.clear();
    this.watchers.clear();
    this.bufferWatchers.clear();
    this.changeWatchers.clear();
  }

  private update(next: PlaybackSnapshot): void {
    if (next.playing === this.snapshot.playing && next.ended === this.snapshot.ended && next.restingMs === this.snapshot.restingMs) return;
    this.snapshot = next;
    for (const watcher of [...this.watchers]) watcher();
    this.changed();
  }

  private changed(): void {
    for (const watcher of [...this.changeWatchers]) watcher();
  }

  private keepToEdit(): void {
    const video = this.primary;
    if (video === null || video.paused || video.seeking) return;
    const step = playback_step(this.map, video.currentTime * 1000);
    if (step.kind === 'jump') {
      video.currentTime = step.toMs / 1000;
      this.alignLayers();
    } else if (step.kind === 'stop') {
      video.pause();
      video.currentTime = step.atMs / 1000;
      this.update({ playing: false, ended: true, restingMs: resting(step.atMs) });
    }
  }

  private onFrame = () => {
    this.frameHandle = null;
    this.animationHandle = null;
    this.keepToEdit();
    this.syncLayers();
    if (this.primary !== null && !this.primary.paused) this.scheduleFrame();
  };

  private scheduleFrame(): void {
    const video = this.primary;
    if (video === null) return;
    if (typeof video.requestVideoFrameCallback === 'function') this.frameHandle = video.requestVideoFrameCallback(this.onFrame);
    else this.animationHandle = requestAnimationFrame(this.onFrame);
  }

  private startFrames(): void {
    if (this.frameHandle === null && this.animationHandle === null) this.scheduleFrame();
  }

  private stopFrames(): void {
    if (this.frameHandle !== null) this.primary?.cancelVideoFrameCallback?.(this.frameHandle);
    if (this.animationHandle !== null) cancelAnimationFrame(this.animationHandle);
    this.frameHandle = null;
    this.animationHandle = null;
  }

  private followLayers(act: (layer: HTMLVideoElement) => void): void {
    for (const layer of this.layers) act(layer);
  }

  private syncLayers(): void {
    const video = this.primary;
    if (video === null) return;
    for (const layer of this.layers) {
      if (layer.readyState < 2) continue;
      const force = this.freshLayers.delete(layer);
      const correction = layer_correction(layer.currentTime, video.currentTime, video.playbackRate, layer.seeking, force);
      if (correction.kind === 'seek') {
        layer.currentTime = correction.toS;
        layer.playbackRate = correction.rate;
      } else if (correction.kind === 'rate' && Math.abs(layer.playbackRate - correction.rate) > 0.001) {
        layer.playbackRate = correction.rate;
      }
      if (layer.paused && !video.paused) void layer.play().catch(() => undefined);
    }
  }

  private alignLayers(): void {
    const video = this.primary;
    if (video === null) return;
    for (const layer of this.layers) {
      if (layer.readyState >= 1 && Math.abs(layer.currentTime - video.currentTime) > 0.03) layer.currentTime = video.currentTime;
    }
  }
}

// A video's picture or its size may have changed: a frame decoded, a seek begun or done, playback
// started or stopped by the element itself.
const PICTURE_EVENTS = ['loadedmetadata', 'loadeddata', 'seeking', 'seeked', 'play', 'pause', 'resize', 'ratechange'] as const;

// What is buffered grows with progress events and shows once data or the duration is known.
const BUFFER_EVENTS = ['progress', 'loadeddata', 'durationchange'] as const;

function resting(ms: number): number {
  return Math.round(ms / 100) * 100;
}
