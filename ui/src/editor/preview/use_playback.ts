import { useEffect, useState, useSyncExternalStore } from 'react';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { PlaybackController, type PlaybackSnapshot } from './playback_controller';

/** The editor's playback clock for the life of the editor, following the edit's kept ranges. */
export function usePlayback(map: EditTimelineMap): { readonly controller: PlaybackController; readonly snapshot: PlaybackSnapshot } {
  const [controller] = useState(() => new PlaybackController(map));
  useEffect(() => controller.setMap(map), [controller, map]);
  useEffect(() => () => controller.dispose(), [controller]);
  const snapshot = useSyncExternalStore(
    (watch) => controller.subscribe(watch),
    () => controller.state(),
  );
  return { controller, snapshot };
}
