import { useMemo, useRef } from 'react';
import { create_over_range } from '../actions/create_items';
import { add_cut, move_item_range } from '../actions/item_edits';
import { new_item_id } from '../actions/new_items';
import type { OverlayGroup } from '../../edit_model/state/edit_state_types';
import {
  add_overlay_track,
  delete_overlay_track,
  move_item,
  place_item,
  TrackOpError,
  update_overlay_track,
} from '../../edit_model/tracks/overlay_tracks';
import type { PlaybackController } from '../preview/playback_controller';
import { DROP_LENGTH_MS, dropped_range } from '../timeline/insert_drag';
import type { TimelineActions } from '../timeline/timeline';
import { NEW_TRACK_ABOVE } from '../timeline/timeline_texts';
import { toast } from '../../common/ui/toast';
import type { EditorDocument } from './editor_document';
import { TOOL_OF_SELECTION } from './editor_tools';
import { TIMELINE_NOTICE, type VideoEditorModel } from './use_video_editor';

const TILE_GROUPS: Readonly<Record<string, OverlayGroup>> = { text: 'text', objects: 'object', clicks: 'click', keys: 'key' };

/** The timeline's calls turned into edits of the document, with the overlay-track rules applied. */
export function useTimelineActions(
  editor: VideoEditorModel,
  controller: PlaybackController,
  durationMs: number,
  onDeleteTrack: (trackId: string) => void,
  /** A zoom made over a range waits for its focus to be picked in the preview. */
  onZoomCreated: (zoomId: string) => void,
): TimelineActions {
  const { applyTrackChange, updateDocument, select, openTool } = editor;
  const zoomCreated = useRef(onZoomCreated);
  zoomCreated.current = onZoomCreated;
  return useMemo(() => {
    const created = (make: (document: EditorDocument) => ReturnType<typeof create_over_range> | TrackOpError) => {
      let selection = null as ReturnType<typeof create_over_range>['selection'] | null;
      const applied = applyTrackChange((document) => {
        const made = make(document);
        if (made instanceof TrackOpError) return made;
        selection = made.selection;
        return made.document;
      });
      if (applied && selection !== null) {
        select(selection);
        if (selection.kind === 'zoom') zoomCreated.current(selection.id);
      }
    };
    const onTrack = (group: OverlayGroup, range: { startMs: number; endMs: number }, target: string | 'new' | 'topmost-free', at = null) =>
      created((document) => {
        const made = create_over_range(document, group, range, durationMs, at);
        const placed = place_item(made.document.editState, { group, id: made.selection.id }, range, target === 'new' || target === 'topmost-free' ? target : { trackId: target });
        return placed instanceof TrackOpError ? placed : { ...made, document: { ...made.document, editState: placed } };
      });
    return {
      select,
      openTool: (kind) => openTool(TOOL_OF_SELECTION[kind]),
      seek: (ms) => controller.seek(ms),
      createCut: (range) => {
        let cutId: string | null = null;
        const applied = applyTrackChange((document) => {
          const added = add_cut(document.editState, range, new_item_id('cut'), durationMs);
          if ('error' in added) return new TrackOpError(added.error);
          cutId = added.cutId;
          return { ...document, editState: added.state };
        });
        if (applied && cutId !== null) select({ kind: 'cut', id: cutId });
      },
      trim: (range) => updateDocument((document) => ({ ...document, editState: { ...document.editState, trim: range } })),
      moveItem: (kind, id, range) => updateDocument((document) => move_item_range(document, kind, id, range)),
      createRange: (kind, range) => {
        if (kind === 'cut') return;
        created((document) => create_over_range(document, kind, range, durationMs));
      },
      moveOverlay: (ref, range, trackId) => {
        let newTrack = false;
        const applied = applyTrackChange((document) => {
          const moved = move_item(document.editState, ref, range, trackId);
          if (moved instanceof TrackOpError) return moved;
          newTrack = moved.newTrackId !== null;
          return { ...document, editState: moved.state };
        });
        if (applied && newTrack) toast(NEW_TRACK_ABOVE, { id: TIMELINE_NOTICE });
      },
      createOnTrack: (trackId, group, range) => onTrack(group, range, trackId),
      renameTrack: (trackId, name) => applyTrackChange((document) => wrap(document, update_overlay_track(document.editState, trackId, { name }))),
      toggleTrack: (trackId, flag) =>
        applyTrackChange((document) => {
          const track = document.editState.timeline?.tracks.find((entry) => entry.id === trackId);
          const current = track?.type === 'overlay' ? track[flag] : false;
          return wrap(document, update_overlay_track(document.editState, trackId, { [flag]: !current }));
        }),
      reorderTrack: (trackId, index) => applyTrackChange((document) => wrap(document, update_overlay_track(document.editState, trackId, { index }))),
      deleteTrack: onDeleteTrack,
      dropInsert: (tile, timeMs, target) => {
        const group = TILE_GROUPS[tile];
        if (group === undefined) return;
        const range = dropped_range(timeMs, DROP_LENGTH_MS[tile as keyof typeof DROP_LENGTH_MS], durationMs);
        if (target === null) created((document) => create_over_range(document, group, range, durationMs));
        else onTrack(group, range, target);
      },
      addOverlayTrack: () =>
        applyTrackChange((document) => wrap(document, add_overlay_track(document.editState, { id: `overlay-${crypto.randomUUID().slice(0, 8)}` }))),
    };
  }, [applyTrackChange, updateDocument, select, openTool, controller, durationMs, onDeleteTrack]);
}

function wrap(document: EditorDocument, state: EditorDocument['editState'] | TrackOpError): EditorDocument | TrackOpError {
  return state instanceof TrackOpError ? state : { ...document, editState: state };
}

/** Deletes a track after the user confirmed it. */
export function delete_track(document: EditorDocument, trackId: string): EditorDocument | TrackOpError {
  return wrap(document, delete_overlay_track(document.editState, trackId));
}
