import type { AudioSettings } from '../../edit_model/state/edit_state_types';
import { type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { master_gain } from '../../edit_model/audio/master_gain';

const SILENT_GAIN = 0.0001;

/** The recording's volume at source time `t`: its gain with fades in edited time, times the monitor's. */
export function recording_volume(
  audio: AudioSettings,
  map: EditTimelineMap,
  t: number,
  monitor: { readonly volume: number; readonly muted: boolean },
): { readonly volume: number; readonly muted: boolean } {
  const gain = master_gain(audio, source_to_edited_ms(map, t), map.durationMs);
  const volume = Math.min(1, Math.max(0, gain * monitor.volume));
  return { volume, muted: monitor.muted || gain <= SILENT_GAIN };
}
