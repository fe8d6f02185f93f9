// The built-in sound effects. Their files are synthesised in this repository (see
// scripts/make_sound_effects.sh) and embedded with the interface at "/sfx/<id>.m4a".

export type SoundEffectCategory = 'ui' | 'transition' | 'fun';

export const SOUND_EFFECT_CATEGORIES: readonly { readonly id: SoundEffectCategory; readonly label: string }[] = [
  { id: 'ui', label: 'UI' },
  { id: 'transition', label: 'Transitions' },
  { id: 'fun', label: 'Fun' },
];

export interface SoundEffect {
  readonly id: string;
  readonly name: string;
  readonly category: SoundEffectCategory;
  readonly durationMs: number;
  /** Integrated loudness of the file, in LUFS. */
  readonly loudnessLufs: number;
  /** True peak of the file, in dBFS. */
  readonly peakDb: number;
  readonly description: string;
  readonly tags: readonly string[];
}

function effect(
  id: string,
  name: string,
  category: SoundEffectCategory,
  durationMs: number,
  loudnessLufs: number,
  peakDb: number,
  description: string,
  tags: readonly string[],
): SoundEffect {
  return { id, name, category, durationMs, loudnessLufs, peakDb, description, tags };
}

export const SOUND_EFFECTS: readonly SoundEffect[] = [
  effect('click', 'Click', 'ui', 100, -18.1, -1.3, 'A crisp mouse click.', ['mouse', 'button', 'press']),
  effect('soft-click', 'Soft click', 'ui', 120, -18.2, -1.2, 'A muted, gentle click.', ['mouse', 'button', 'quiet']),
  effect('tap', 'Tap', 'ui', 140, -16.3, -1.5, 'A light tap on glass.', ['touch', 'press', 'screen']),
  effect('toggle-on', 'Toggle on', 'ui', 200, -16, -3.6, 'A rising two-step switch.', ['switch', 'enable', 'on']),
  effect('toggle-off', 'Toggle off', 'ui', 200, -16, -3.4, 'A falling two-step switch.', ['switch', 'disable', 'off']),
  effect('pop', 'Pop', 'ui', 160, -16, -2, 'A round pop for something appearing.', ['appear', 'show', 'bubble']),
  effect('notification', 'Notification ding', 'ui', 2000, -16.1, -11.3, 'A bright bell that rings out.', ['alert', 'bell', 'message']),
  effect('success', 'Success chime', 'ui', 1800, -16.1, -9.9, 'A rising major chime.', ['done', 'complete', 'win']),
  effect('error', 'Error buzz', 'ui', 420, -16, -9.6, 'A low double buzz.', ['fail', 'wrong', 'warning']),
  effect('whoosh-short', 'Whoosh (short)', 'transition', 550, -16.2, -5, 'A quick rush of air.', ['swipe', 'fast', 'air']),
  effect('whoosh-long', 'Whoosh (long)', 'transition', 1300, -16.2, -7.4, 'A long sweeping rush of air.', ['swipe', 'slow', 'air']),
  effect('swoosh-up', 'Swoosh up', 'transition', 750, -16.1, -6, 'Air sweeping upwards in pitch.', ['rise', 'swipe', 'up']),
  effect('swoosh-down', 'Swoosh down', 'transition', 750, -16.2, -5.1, 'Air sweeping downwards in pitch.', ['fall', 'swipe', 'down']),
  effect('riser', 'Riser', 'transition', 2600, -16.7, -8.2, 'A building tone that climbs to a reveal.', ['build', 'tension', 'reveal']),
  effect('downer', 'Downer', 'transition', 2000, -16.1, -8.5, 'A tone that sinks away.', ['fall', 'end', 'drop']),
  effect('impact', 'Impact boom', 'transition', 2000, -16, -5.4, 'A deep hit with a rumbling tail.', ['hit', 'boom', 'bass']),
  effect('glitch', 'Glitch', 'transition', 500, -16.1, -9, 'Stuttering digital noise.', ['digital', 'error', 'noise']),
  effect('bubble-pop', 'Bubble pop', 'fun', 120, -16.2, -1.4, 'A small wet bubble bursting.', ['bubble', 'pop', 'cute']),
  effect('sparkle', 'Sparkle', 'fun', 1500, -16.1, -9.6, 'Twinkling high bells.', ['magic', 'shine', 'twinkle']),
  effect('camera-shutter', 'Camera shutter', 'fun', 320, -16.3, -1.4, 'A mechanical shutter release.', ['photo', 'snap', 'screenshot']),
  effect('typewriter-key', 'Typewriter key', 'fun', 160, -17.4, -1.2, 'One clacking typewriter key.', ['type', 'keyboard', 'key']),
  effect('drum-hit', 'Drum hit', 'fun', 600, -16, -6.5, 'A punchy kick and snare.', ['beat', 'drum', 'hit']),
  effect('cash-ding', 'Cash register ding', 'fun', 2200, -16, -10.9, 'The bell of a cash register.', ['money', 'sale', 'bell']),
  effect('boing', 'Boing', 'fun', 750, -16, -7.2, 'A springy cartoon bounce.', ['spring', 'bounce', 'cartoon']),
];

export const SOUND_EFFECT_PREFIX = 'sfx:';

export function sound_effect_by_id(id: string): SoundEffect | undefined {
  return SOUND_EFFECTS.find((entry) => entry.id === id);
}

/** The catalogue entry a clip's media id names, for a "sfx:" key of a known effect. */
export function sound_effect_of_media(mediaId: string): SoundEffect | undefined {
  return mediaId.startsWith(SOUND_EFFECT_PREFIX) ? sound_effect_by_id(mediaId.slice(SOUND_EFFECT_PREFIX.length)) : undefined;
}

/** The address of an effect's file among the interface's assets. */
export function sound_effect_address(id: string): string {
  return `/sfx/${id}.m4a`;
}
