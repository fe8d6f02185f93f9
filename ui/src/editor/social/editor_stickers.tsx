import { TrackOpError } from '../../edit_model/tracks/overlay_tracks';
import type { ItemRef } from '../../edit_model/tracks/overlay_tracks';
import { app_config } from '../../desktop/app_config';
import { project_sticker_set, with_picked_sticker } from '../actions/sticker_pick';
import type { VideoEditorModel } from '../shell/use_video_editor';
import { StickerPicker } from './sticker_picker';

export interface EditorStickersProps {
  readonly editor: VideoEditorModel;
  readonly durationMs: number;
  readonly playheadMs: () => number;
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
}

/** The Stickers tile's picker: a pick goes into the edit at the playhead as one undo step, selected in its panel. */
export function EditorStickers({ editor, durationMs, playheadMs, open, onOpenChange }: EditorStickersProps) {
  const editState = editor.state.document?.editState;
  if (editState === undefined) return null;
  const pick = (entry: string) => {
    onOpenChange(false);
    let ref: ItemRef | null = null;
    const applied = editor.applyTrackChange((current) => {
      const made = with_picked_sticker(current.editState, entry, { playheadMs: playheadMs(), durationMs, overlayTracks: app_config.features.timelineTracks });
      if (made instanceof TrackOpError) return made;
      ref = made.ref;
      return { ...current, editState: made.state };
    });
    const picked = ref as ItemRef | null;
    if (!applied || picked === null) return;
    editor.select({ kind: picked.group === 'text' ? 'text' : 'object', id: picked.id });
    editor.openTool(picked.group === 'text' ? 'text' : 'objects');
  };
  return <StickerPicker open={open} onOpenChange={onOpenChange} projectSet={project_sticker_set(editState)} onPick={pick} />;
}
