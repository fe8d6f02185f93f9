import type { ReactNode } from 'react';
import { DraftTextarea } from '../../common/ui/draft_field';
import { Field } from '../../common/ui/field';
import { Slider } from '../../common/ui/slider';
import { Swatches } from '../../common/ui/swatches';
import { new_item_id, new_text, playhead_bounds, with_placed_item } from '../actions/new_items';
import type { TextOverlay } from '../../edit_model/state/edit_state_types';
import { clock_text } from '../preview/time_text';
import { AddButton, DeleteButton } from './panel_buttons';
import { PanelFrame, PanelSection } from './panel_frame';
import { type PanelProps, replace_item, selected_item, show_new_item } from './panel_props';
import { TextStyleSection } from './text_style_section';
import { TextLookGallery } from './text_look_gallery';
import { TimeFields } from './time_fields';

const TEXT_COLOURS = ['#ffffff', '#111827', '#fef08a', '#bfdbfe'] as const;
const MAX_TEXT_CHARS = 280;
const percent = (value: number) => `${Math.round(value * 100)}%`;

/** Timed text: add it at the playhead, and change the selected one. The title templates follow. */
export function TextPanel(props: PanelProps & { readonly children?: ReactNode; readonly textStyles: boolean; readonly textLooks?: boolean }) {
  const { document, durationMs, selection, update, select, seek, playheadMs } = props;
  const text = selected_item(document.editState.textOverlays, selection, 'text');
  const set = (patch: Partial<TextOverlay>) => text !== null && update((state) => ({ ...state, textOverlays: replace_item(state.textOverlays, text.id, patch) }));
  const replace = (next: TextOverlay) => update((state) => ({ ...state, textOverlays: state.textOverlays.map((entry) => (entry.id === next.id ? next : entry)) }));
  const add = () => {
    const at = playheadMs();
    const item = new_text(new_item_id('text'), at, playhead_bounds(document.editState, durationMs), null);
    update((state) => with_placed_item(state, 'text', item));
    select({ kind: 'text', id: item.id });
    show_new_item(item, at, seek);
  };
  return (
    <PanelFrame title="Text" description="Timed text over the recording. Select it on the timeline to change it.">
      <AddButton label={`Add text at ${clock_text(playheadMs(), true)}`} onAdd={add} />
      {text !== null && (
        <PanelSection title="Selected text">
          <Field label="Text">
            <DraftTextarea
              value={text.text}
              maxLength={MAX_TEXT_CHARS}
              rows={2}
              // A text item is never empty: a box emptied and left keeps the text it had.
              onCommit={(typed) => typed.trim() !== '' && set({ text: typed })}
            />
          </Field>
          <TimeFields range={text} durationMs={durationMs} onChange={(range) => set(range)} />
          {text.template === undefined && (
            <>
              <Slider label="Font size" min={18} max={88} step={1} value={text.fontSize} shown={`${text.fontSize} px`} onChange={(fontSize) => set({ fontSize })} />
              <Slider label="Horizontal" min={0.08} max={0.92} step={0.01} value={text.x} shown={percent(text.x)} onChange={(x) => set({ x })} />
              <Slider label="Vertical" min={0.08} max={0.92} step={0.01} value={text.y} shown={percent(text.y)} onChange={(y) => set({ y })} />
              <Swatches label="Colour" colours={TEXT_COLOURS} value={text.color} onChange={(color) => set({ color })} />
              {props.textStyles && <TextStyleSection text={text} onChange={replace} />}
              {props.textLooks && <TextLookGallery text={text} onChange={replace} />}
            </>
          )}
          <DeleteButton label="Delete text" select={select} onDelete={() => update((state) => ({ ...state, textOverlays: state.textOverlays.filter((entry) => entry.id !== text.id) }))} />
        </PanelSection>
      )}
      {props.children}
    </PanelFrame>
  );
}
