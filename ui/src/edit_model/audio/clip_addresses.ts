import type { WorkingEditState } from '../state/edit_state_types';
import { audio_tracks } from './audio_tracks';
import { SOUND_EFFECT_PREFIX, sound_effect_address, sound_effect_of_media } from './sound_effects';

/** Where an audio clip's sound is read from: a built-in effect's file, else the library's address for its media. */
export function audio_clip_address(mediaId: string, media: ReadonlyMap<string, string>): string | null {
  const effect = sound_effect_of_media(mediaId);
  if (effect !== undefined) return sound_effect_address(effect.id);
  if (mediaId.startsWith(SOUND_EFFECT_PREFIX)) return null;
  return media.get(mediaId) ?? null;
}

/** The addresses of the edit's audio clips by media id; clips whose sound is not known yet are left out. */
export function clip_audio_addresses(state: Pick<WorkingEditState, 'timeline'>, media: ReadonlyMap<string, string>): Map<string, string> {
  const addresses = new Map<string, string>();
  for (const clip of audio_tracks(state).flatMap((track) => track.items)) {
    const address = audio_clip_address(clip.mediaId, media);
    if (address !== null) addresses.set(clip.mediaId, address);
  }
  return addresses;
}
