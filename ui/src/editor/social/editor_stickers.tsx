import { TrackOpError } from '../../edit_model/tracks/overlay_tracks';
import type { ItemRef } from '../../edit_model/tracks/overlay_tracks';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { show_new_item } from '../panels/panel_props';
import { app_config } from '../../desktop/app_config';
import { project_sticker_set, with_picked_sticker } from '../actions/sticker_pick';
import type { VideoEditorModel } from '../shell/use_video_editor';
import { StickerPicker } from './sticker_picker';

export interface EditorStickersProps {
  readonly editor: VideoEditorModel;
  readonly durationMs: number;
  readonly playheadMs: () => number;
  readonly seek: (ms: number) => void;
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
}

/** The Stickers tile's picker: a pick goes into the edit at the playhead as one undo step, selected in its panel. */
export function EditorStickers({ editor, durationMs, playheadMs, seek, open, onOpenChange }: EditorStickersProps) {
  const editState = editor.state.document?.editState;
  if (editState === undefined) return null;
  const pick = (entry: string) => {
    onOpenChange(false);
    const at = playheadMs();
    let placed: { readonly ref: ItemRef; readonly range: TimeRange } | null = null;
    const applied = editor.applyTrackChange((current) => {
      const made = with_picked_sticker(current.editState, entry, { playheadMs: at, durationMs, overlayTracks: app_config.features.timelineTracks });
      if (made instanceof TrackOpError) return made;
      placed = made;
      return { ...current, editState: made.state };
    });
    const picked = placed as { readonly ref: ItemRef; readonly range: TimeRange } | null;
    if (!applied || picked === null) return;
    editor.select({ kind: picked.ref.group === 'text' ? 'text' : 'object', id: picked.ref.id });
    editor.openTool(picked.ref.group === 'text' ? 'text' : 'objects');
    show_new_item(picked.range, at, seek);
  };
  return <StickerPicker open={open} onOpenChange={onOpenChange} projectSet={project_sticker_set(editState)} onPick={pick} />;
}
