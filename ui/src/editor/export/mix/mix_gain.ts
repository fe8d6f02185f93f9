import type { TimeRange } from '../../../edit_model/state/edit_state_types';
import type { MixClip, MixDucking, MixPlan } from './mix_plan';

function unit(value: number): number {
  return Math.min(1, Math.max(0, value));
}

/** How far one range ducks at t: the attack ramp inside it, the release ramp after it. */
function duck_amount(range: TimeRange, t: number, ducking: MixDucking): number {
  if (t < range.startMs) return 0;
  if (t < range.endMs) return ducking.attackMs > 0 ? unit((t - range.startMs) / ducking.attackMs) : 1;
  return ducking.releaseMs > 0 ? 1 - unit((t - range.endMs) / ducking.releaseMs) : 0;
}

export function ducking_gain(ducking: MixDucking, ranges: readonly TimeRange[], t: number): number {
  if (!ducking.enabled || ranges.length === 0) return 1;
  let largest = 0;
  for (const range of ranges) largest = Math.max(largest, duck_amount(range, t, ducking));
  return 1 - largest * (1 - ducking.level);
}

/** The ranges that duck music: the recording's speech and every unmuted clip that triggers ducking. */
export function ducking_ranges(plan: MixPlan): TimeRange[] {
  const ranges: TimeRange[] = plan.recording.muted ? [] : [...plan.speech];
  for (const clip of plan.clips) if (clip.triggersDucking && !clip.muted) ranges.push({ startMs: clip.startMs, endMs: clip.endMs });
  return ranges.sort((a, b) => a.startMs - b.startMs);
}

export function clip_fade(clip: MixClip, t: number): number {
  const fadeIn = clip.fade.inMs > 0 ? unit((t - clip.startMs) / clip.fade.inMs) : 1;
  const fadeOut = clip.fade.outMs > 0 ? unit((clip.endMs - t) / clip.fade.outMs) : 1;
  return Math.min(fadeIn, fadeOut);
}

/** A clip's gain at edited time t: volume, fades and, for ducked clips, the ducking. */
export function clip_gain(plan: MixPlan, clip: MixClip, t: number, ranges: readonly TimeRange[]): number {
  if (clip.muted || t < clip.startMs || t >= clip.endMs) return 0;
  const duck = clip.ducked ? ducking_gain(plan.ducking, ranges, t) : 1;
  return Math.min(2, Math.max(0, clip.volume)) * clip_fade(clip, t) * duck;
}

/** Where in its media a clip plays at edited time t (ms): trimmed, looped and at its speed; null outside. */
export function clip_media_time(clip: MixClip, t: number): number | null {
  if (t < clip.startMs || t >= clip.endMs) return null;
  const offset = (t - clip.startMs) * (clip.speed ?? 1);
  const start = clip.mediaOffsetMs;
  const end = clip.mediaEndMs ?? clip.mediaDurationMs ?? null;
  if (end === null) return start + offset;
  const length = end - start;
  if (length <= 0) return null;
  if (clip.loop) return start + (offset % length);
  return offset < length ? start + offset : null;
}

/**
 * Ducking evaluated block after block at rising times: a range is dropped once t is past its end
 * and release, so long edits stay linear.
 */
export class DuckingFollower {
  private active: TimeRange[] = [];
  private next = 0;

  constructor(
    private readonly ducking: MixDucking,
    private readonly ranges: readonly TimeRange[],
  ) {}

  at(t: number): number {
    if (!this.ducking.enabled || this.ranges.length === 0) return 1;
    while (this.next < this.ranges.length && this.ranges[this.next]!.startMs <= t) this.active.push(this.ranges[this.next++]!);
    this.active = this.active.filter((range) => t <= range.endMs + this.ducking.releaseMs);
    return ducking_gain(this.ducking, this.active, t);
  }
}
