import { useMemo } from 'react';
import { toast } from '../../common/ui/toast';
import { new_item_id, playhead_bounds } from '../actions/new_items';
import { range_at_playhead } from '../../edit_model/overlays/playhead_range';
import {
  add_audio_clip,
  add_audio_track,
  audio_track_named,
  audio_tracks,
  AudioOpError,
  move_audio_track,
  remove_audio_clip,
  remove_audio_track,
  update_audio_clip,
  update_audio_track,
  place_voiceover,
  guess_role,
  type AudioClipChanges,
} from '../../edit_model/audio/audio_tracks';
import type { AudioItem } from '../../common/media/editor_media';
import { SOUND_EFFECT_PREFIX, type SoundEffect } from '../../edit_model/audio/sound_effects';
import type { AudioClip, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { MIN_CLIP_MS } from '../timeline/audio_clip_drag';
import { TIMELINE_NOTICE, type VideoEditorModel } from './use_video_editor';
import { KEYS } from '../../common/platform_names';

export const AUDIO_CHANGE_FAILED = "That audio change couldn't be made.";
const SFX_TRACK = 'SFX';
const VOICEOVER_TRACK = 'Voiceover';
const MUSIC_TRACK = 'Music';
// How long a sound of the library lasts on the timeline when its own length is not known.
const UNKNOWN_MEDIA_MS = 30_000;

export interface AudioActions {
  addTrack(): void;
  renameTrack(trackId: string, name: string): void;
  setTrack(trackId: string, changes: { readonly muted?: boolean; readonly solo?: boolean; readonly volume?: number }): void;
  moveTrack(trackId: string, index: number): void;
  deleteTrack(trackId: string): void;
  changeClip(clipId: string, changes: AudioClipChanges): void;
  deleteClip(clipId: string): void;
  /** The clip moved by `deltaMs`, kept within the recording. */
  nudgeClip(clipId: string, deltaMs: number): void;
  /** A sound effect at a time (the playhead when none) on a track (its own "SFX" track when none). */
  addSoundEffect(effect: SoundEffect, atMs?: number, trackId?: string): void;
  /** A sound of the library at the playhead: on the Voiceover track when its name says so, else on Music. */
  addFromMedia(item: AudioItem): void;
  /** A take of Media as a voiceover clip from `atMs` on the Voiceover track; false when refused. */
  placeVoiceover(media: { readonly id: string; readonly name: string }, atMs: number, lengthMs: number): boolean;
}

export function deleted_track_text(name: string, clips: number): string {
  return clips === 0 ? `Deleted "${name}". Undo (${KEYS.undo}) brings it back.` : `Deleted "${name}" and its ${clips} clip${clips === 1 ? '' : 's'}. Undo (${KEYS.undo}) brings it back.`;
}

/** The audio section's changes: each tried on the current edit first, its refusal shown and nothing changed. */
export function useAudioActions(editor: VideoEditorModel, playheadMs: () => number, durationMs: number): AudioActions {
  const { applyTrackChange, select, openTool } = editor;
  return useMemo(() => {
    const apply = (change: (state: WorkingEditState) => WorkingEditState): boolean => {
      let refusal: string | null = null;
      const applied = applyTrackChange((document) => {
        try {
          return { ...document, editState: change(document.editState) };
        } catch (error) {
          refusal = error instanceof AudioOpError && error.message !== '' ? error.message : AUDIO_CHANGE_FAILED;
          return document;
        }
      });
      if (refusal !== null) toast.error(refusal, { id: TIMELINE_NOTICE });
      return applied && refusal === null;
    };
    // A clip at a time (the playhead, inside the trim, when none), on a track given by id or by name
    // (made when missing), then selected in the audio panel.
    const addClip = (clip: Pick<AudioClip, 'mediaId' | 'name' | 'role'> & { readonly mediaDurationMs?: number }, lengthMs: number, atMs: number | undefined, track: { readonly id: string } | { readonly name: string }) => {
      const id = new_item_id('clip');
      const added = apply((state) => {
        const startMs =
          atMs === undefined
            ? range_at_playhead(playheadMs(), lengthMs, MIN_CLIP_MS, playhead_bounds(state, durationMs)).startMs
            : Math.max(0, Math.min(durationMs - MIN_CLIP_MS, Math.round(atMs)));
        const target = 'id' in track ? { state, trackId: track.id } : audio_track_named(state, track.name, (base) => base);
        return add_audio_clip(target.state, target.trackId, { ...clip, id, startMs, endMs: Math.min(durationMs, startMs + lengthMs) }, durationMs);
      });
      if (added) {
        select({ kind: 'audio', id });
        openTool('audio');
      }
    };
    return {
      addTrack: () => void apply((state) => add_audio_track(state, { id: new_item_id('audio') })),
      renameTrack: (trackId, name) => void apply((state) => update_audio_track(state, trackId, { name })),
      setTrack: (trackId, changes) => void apply((state) => update_audio_track(state, trackId, changes)),
      moveTrack: (trackId, index) => void apply((state) => move_audio_track(state, trackId, index)),
      deleteTrack: (trackId) => {
        const track = audio_tracks(editor.state.document?.editState ?? {}).find((entry) => entry.id === trackId);
        if (track !== undefined && apply((state) => remove_audio_track(state, trackId))) toast(deleted_track_text(track.name, track.items.length), { id: TIMELINE_NOTICE });
      },
      changeClip: (clipId, changes) => void apply((state) => update_audio_clip(state, clipId, changes, durationMs)),
      deleteClip: (clipId) => {
        if (apply((state) => remove_audio_clip(state, clipId))) select(null);
      },
      nudgeClip: (clipId, deltaMs) =>
        void apply((state) => {
          const clip = audio_tracks(state).flatMap((track) => track.items).find((item) => item.id === clipId);
          if (clip === undefined) return state;
          const length = clip.endMs - clip.startMs;
          const startMs = Math.max(0, Math.min(durationMs - length, clip.startMs + deltaMs));
          return update_audio_clip(state, clipId, { startMs, endMs: startMs + length }, durationMs);
        }),
      addSoundEffect: (effect, atMs, trackId) =>
        addClip({ mediaId: `${SOUND_EFFECT_PREFIX}${effect.id}`, name: effect.name, role: 'sound_effect', mediaDurationMs: effect.durationMs }, effect.durationMs, atMs, trackId === undefined ? { name: SFX_TRACK } : { id: trackId }),
      addFromMedia: (item) => {
        const role = guess_role(item.id, item.name);
        addClip(
          { mediaId: item.id, name: item.name, role, ...(item.durationMs === null ? {} : { mediaDurationMs: item.durationMs }) },
          item.durationMs ?? UNKNOWN_MEDIA_MS,
          undefined,
          { name: role === 'voiceover' ? VOICEOVER_TRACK : MUSIC_TRACK },
        );
      },
      placeVoiceover: (media, atMs, lengthMs) => {
        let placed: string | null = null;
        const applied = apply((state) => {
          const made = place_voiceover(state, [{ mediaId: media.id, name: media.name, startMs: atMs, durationMs: lengthMs }], { makeId: (base) => new_item_id(base), durationMs });
          placed = made.clipIds[0] ?? null;
          return made.state;
        });
        if (applied && placed !== null) select({ kind: 'audio', id: placed });
        return applied;
      },
    };
  }, [applyTrackChange, select, openTool, editor.state.document, playheadMs, durationMs]);
}
