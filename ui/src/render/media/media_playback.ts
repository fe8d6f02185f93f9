import type { OverlayObject } from '../../edit_model/state/edit_state_types';
import { show_frame_at } from '../../common/video_presentation';
import { media_time } from '../../edit_model/overlays/media_timing';
import { clip_speed, sync_step } from './clip_sync';
import type { OverlayVideo } from './media_source_types';
import { capture_still, clip_frame_wait } from './overlay_video';

const EXACT_S = 0.012;
const SCRUB_S = 0.02;
const STILL_MATCH_MS = 1;
const VOLUME_STEP = 0.002;

/** The clip time (seconds) for a source time, kept inside the clip; null outside the overlay. */
function clip_target(video: OverlayVideo, source_ms: number, overlay: OverlayObject = video.overlay): number | null {
  const ms = media_time(overlay, source_ms, video.durationMs);
  if (ms === null) return null;
  const seconds = Math.max(0, ms / 1000);
  return video.durationMs !== null ? Math.min(seconds, Math.max(0, video.durationMs / 1000 - 0.001)) : seconds;
}

/** Puts every clip on the exact frame of `source_ms` and captures it, for drawing an exported frame. */
export async function seek_media_for_export(videos: readonly OverlayVideo[], source_ms: number, signal?: AbortSignal): Promise<void> {
  await Promise.all(
    videos.map(async (video) => {
      const target = clip_target(video, source_ms);
      if (target === null) return;
      const { element } = video;
      element.pause();
      await show_frame_at(element, target, { ...clip_frame_wait(signal), tolerance_s: EXACT_S });
      if (video.still === null || Math.abs(video.still.timeMs - element.currentTime * 1000) > STILL_MATCH_MS) video.still = await capture_still(element, video.still, signal);
    }),
  );
}

/** Moves paused clips to `source_ms` without waiting, while the user drags the playhead. */
export function scrub_media(videos: readonly OverlayVideo[], source_ms: number): void {
  for (const video of videos) {
    const { element } = video;
    element.pause();
    const target = clip_target(video, source_ms);
    if (target === null || element.seeking) continue;
    if (Math.abs(element.currentTime - target) > SCRUB_S) element.currentTime = target;
  }
}

export interface PlaybackState {
  readonly playing: boolean;
  readonly rate: number;
  readonly muted: boolean;
  readonly volume: number;
}

/** Keeps every clip in step with the player at `source_ms`; `overrides` stand in for overlays being edited. */
export function sync_media_playback(
  videos: readonly OverlayVideo[],
  source_ms: number,
  player: PlaybackState,
  overrides?: ReadonlyMap<string, OverlayObject> | Readonly<Record<string, OverlayObject>>,
): void {
  for (const video of videos) {
    const { element } = video;
    const override = overrides instanceof Map ? overrides.get(video.overlay.id) : (overrides as Readonly<Record<string, OverlayObject>> | undefined)?.[video.overlay.id];
    const overlay = override ?? video.overlay;
    const target = clip_target(video, source_ms, overlay);
    if (target === null) {
      element.pause();
      continue;
    }
    if (video.audible) {
      if (element.muted !== player.muted) element.muted = player.muted;
      const volume = Math.min(1, Math.max(0, player.volume));
      if (Math.abs(element.volume - volume) > VOLUME_STEP) element.volume = volume;
    }
    const step = sync_step(element.currentTime, target, element.seeking, player.playing, clip_speed(overlay.speed), player.rate);
    if (!player.playing) element.pause();
    if (step.kind === 'wait' || step.kind === 'hold') continue;
    if (step.kind === 'seek') element.currentTime = step.to;
    if (step.rate !== null && element.playbackRate !== step.rate) element.playbackRate = step.rate;
    if (player.playing && element.paused) {
      // A start the page refuses (no user gesture yet) leaves the clip paused; the next sync tries again.
      element.play().catch(() => {});
    }
  }
}

export function pause_media(videos: readonly OverlayVideo[]): void {
  for (const video of videos) video.element.pause();
}
