import type { PlacedTitle } from '../../edit_model/script/script_titles';
import type { TextOverlay, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { with_placed_item } from './new_items';

/** A placed script title as a text item: high in the picture, headings larger. */
export function script_title_text(title: PlacedTitle, id: string): TextOverlay {
  return {
    id,
    startMs: title.startMs,
    endMs: title.endMs,
    text: title.text,
    x: 0.5,
    y: 0.14,
    fontSize: title.item.kind === 'heading' ? 46 : 36,
    color: '#ffffff',
    background: '#111827cc',
  };
}

/** The edit with the titles added as text items, each on an overlay track with room for it. */
export function with_script_titles(state: WorkingEditState, titles: readonly PlacedTitle[], make_id: () => string = () => `script-${crypto.randomUUID()}`): WorkingEditState {
  return titles.reduce((edit, title) => with_placed_item(edit, 'text', script_title_text(title, make_id())), state);
}
