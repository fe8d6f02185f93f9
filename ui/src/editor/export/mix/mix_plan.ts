import { limit } from '../../../edit_model/state/edit_values';
import { audio_tracks, ducking_settings, guess_role } from '../../../edit_model/audio/audio_tracks';
import type { TimeRange, WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { edit_timeline_map, source_to_edited_ms, type EditTimelineMap } from '../../../edit_model/tracks/edit_timeline';

export type ClipRole = 'music' | 'sound_effect' | 'voiceover' | 'other';

export interface Fade {
  readonly inMs: number;
  readonly outMs: number;
}

export interface MixRecording {
  readonly id: 'recording';
  readonly kind: 'recording';
  readonly stem: 'mixed';
  readonly keptRanges: readonly TimeRange[];
  readonly volume: number;
  readonly muted: boolean;
  readonly fade: Fade;
  readonly triggersDucking: true;
}

export interface MixClip {
  readonly id: string;
  readonly kind: 'clip';
  readonly trackId: string;
  readonly itemId: string;
  readonly mediaId: string;
  readonly role: ClipRole;
  /** Edited time. */
  readonly startMs: number;
  readonly endMs: number;
  readonly mediaOffsetMs: number;
  readonly mediaEndMs: number | null;
  readonly mediaDurationMs?: number;
  readonly loop: boolean;
  readonly volume: number;
  readonly muted: boolean;
  readonly fade: Fade;
  readonly ducked: boolean;
  readonly triggersDucking: boolean;
  readonly overlay?: true;
  readonly speed?: number;
}

export interface MixDucking {
  readonly enabled: boolean;
  readonly level: number;
  readonly attackMs: number;
  readonly releaseMs: number;
}

export interface MixPlan {
  readonly version: 1;
  readonly durationMs: number;
  readonly range: TimeRange;
  readonly recording: MixRecording;
  readonly clips: readonly MixClip[];
  readonly ducking: MixDucking;
  /** Speech of the recording, in edited time. */
  readonly speech: readonly TimeRange[];
  readonly normalize: boolean;
}

type MixState = Pick<WorkingEditState, 'trim' | 'cuts' | 'audio' | 'objects' | 'timeline' | 'audioMix'>;

function capped_fade(inMs: number | undefined, outMs: number | undefined, length: number): Fade {
  const half = Math.max(0, length / 2);
  return { inMs: Math.min(Math.max(0, inMs ?? 0), half), outMs: Math.min(Math.max(0, outMs ?? 0), half) };
}

/** Source ranges in edited time, piece by piece; a piece starting within 0.5 ms of the last one's end extends it. */
export function speech_in_edited_time(map: EditTimelineMap, speech: readonly TimeRange[]): TimeRange[] {
  const pieces: { startMs: number; endMs: number }[] = [];
  for (const range of speech) {
    for (const kept of map.ranges) {
      const start = Math.max(range.startMs, kept.startMs);
      const end = Math.min(range.endMs, kept.endMs);
      if (end <= start) continue;
      const piece = { startMs: kept.editedStartMs + start - kept.startMs, endMs: kept.editedStartMs + end - kept.startMs };
      const last = pieces[pieces.length - 1];
      if (last !== undefined && Math.abs(piece.startMs - last.endMs) <= 0.5) last.endMs = Math.max(last.endMs, piece.endMs);
      else pieces.push(piece);
    }
  }
  return pieces;
}

/** The sound of an edit as one plan: the recording's kept ranges, the clips, ducking and loudness. */
export function mix_plan(state: MixState, recordingDurationMs: number, range?: Partial<TimeRange>): MixPlan {
  const map = edit_timeline_map(recordingDurationMs, state.cuts, state.trim);
  const duration = map.durationMs;
  const rangeStart = limit(range?.startMs ?? 0, 0, duration);
  const rangeEnd = limit(range?.endMs ?? duration, rangeStart, duration);
  const inRange = (start: number, end: number) => end > start && end > rangeStart && start < rangeEnd;

  const tracks = audio_tracks(state);
  const anySolo = tracks.some((track) => track.solo);
  const clips: MixClip[] = [];
  for (const track of tracks) {
    const mutedBySolo = anySolo && !track.solo;
    for (const item of track.items) {
      const start = source_to_edited_ms(map, item.startMs);
      const mappedEnd = source_to_edited_ms(map, item.endMs);
      if (!inRange(start, mappedEnd)) continue;
      const trimStart = Math.max(0, item.trimStartMs ?? 0);
      const hasTrimEnd = item.trimEndMs !== undefined && item.trimEndMs > trimStart;
      const end = item.loop === true || !hasTrimEnd ? mappedEnd : Math.min(mappedEnd, start + item.trimEndMs! - trimStart);
      const role = item.role ?? guess_role(item.mediaId, item.name);
      clips.push({
        id: `${track.id}:${item.id}`,
        kind: 'clip',
        trackId: track.id,
        itemId: item.id,
        mediaId: item.mediaId,
        role,
        startMs: start,
        endMs: end,
        mediaOffsetMs: trimStart,
        mediaEndMs: hasTrimEnd ? item.trimEndMs! : null,
        ...(item.mediaDurationMs !== undefined ? { mediaDurationMs: item.mediaDurationMs } : {}),
        loop: item.loop === true,
        volume: limit(limit(track.volume, 0, 2) * (item.volume ?? 1), 0, 2),
        muted: track.muted || mutedBySolo,
        fade: capped_fade(item.fadeInMs, item.fadeOutMs, end - start),
        ducked: role === 'music',
        triggersDucking: role === 'voiceover',
      });
    }
  }

  for (const object of state.objects) {
    if (object.kind !== 'video' || object.mediaId === undefined || object.muted === true) continue;
    const start = source_to_edited_ms(map, object.startMs);
    const mappedEnd = source_to_edited_ms(map, object.endMs);
    const speed = limit(object.speed ?? 1, 0.25, 4);
    const trimStart = Math.max(0, object.trimStartMs ?? 0);
    const trimEnd = object.trimEndMs ?? object.mediaDurationMs ?? null;
    const end = object.loop === true || trimEnd === null ? mappedEnd : Math.min(mappedEnd, start + (trimEnd - trimStart) / speed);
    if (!(end > start) || !inRange(start, end)) continue;
    clips.push({
      id: `overlay:${object.id}`,
      kind: 'clip',
      trackId: 'overlay',
      itemId: object.id,
      mediaId: object.mediaId,
      role: 'other',
      startMs: start,
      endMs: end,
      mediaOffsetMs: trimStart,
      mediaEndMs: trimEnd,
      ...(object.mediaDurationMs !== undefined ? { mediaDurationMs: object.mediaDurationMs } : {}),
      loop: object.loop === true,
      volume: 1,
      muted: false,
      fade: { inMs: 0, outMs: 0 },
      ducked: false,
      triggersDucking: false,
      overlay: true,
      ...(speed !== 1 ? { speed } : {}),
    });
  }

  const settings = ducking_settings(state);
  const ducking: MixDucking = settings.enabled
    ? { enabled: true, level: limit(1 - settings.strength, 0, 1), attackMs: settings.attackMs, releaseMs: settings.releaseMs }
    : { enabled: false, level: 0.3, attackMs: 150, releaseMs: 450 };
  const speech = settings.enabled && settings.recordingSpeech !== false ? speech_in_edited_time(map, settings.speech ?? []) : [];
  const audible = clips.some((clip) => !clip.muted && clip.volume > 0);

  return {
    version: 1,
    durationMs: duration,
    range: { startMs: rangeStart, endMs: rangeEnd },
    recording: {
      id: 'recording',
      kind: 'recording',
      stem: 'mixed',
      keptRanges: map.ranges.map(({ startMs, endMs }) => ({ startMs, endMs })),
      volume: state.audio.gain,
      muted: state.audio.muted,
      fade: { inMs: state.audio.fadeInMs, outMs: state.audio.fadeOutMs },
      triggersDucking: true,
    },
    clips,
    ducking,
    speech,
    normalize: audible && state.audioMix?.normalize !== false,
  };
}

/** Whether any clip would be heard. */
export function has_audible_clips(plan: MixPlan): boolean {
  return plan.clips.some((clip) => !clip.muted && clip.volume > 0);
}

/** Whether the recording's own sound would be heard. */
export function recording_is_audible(plan: MixPlan): boolean {
  return !plan.recording.muted && plan.recording.volume > 0;
}
