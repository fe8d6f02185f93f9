import { Keyboard, MousePointerClick } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { DraftInput } from '../../common/ui/draft_field';
import { Field } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import { useState } from 'react';
import { type KeyPositionId, keys_placed_at, place_all_label } from '../actions/key_positions';
import { KEY_POSITIONS } from '../../render/interaction_draw';
import { new_item_id, new_key, playhead_bounds, with_placed_item } from '../actions/new_items';
import { Swatches } from '../../common/ui/swatches';
import { CLICK_WAITS_FOR_POINT } from '../preview/placement';
import type { ClickItem, KeyItem, KeyStyle } from '../../edit_model/state/edit_state_types';
import { DeleteButton } from './panel_buttons';
import { PanelFrame, PanelSection } from './panel_frame';
import { type PanelProps, replace_item, selected_item, show_new_item } from './panel_props';
import { TimeFields } from './time_fields';

const percent = (value: number) => `${Math.round(value * 100)}%`;
const DEFAULT_KEY_STYLE: KeyStyle = { theme: 'dark', size: 'medium' };
const CLICK_COLOURS = ['#ef4444', '#f59e0b', '#22c55e', '#2563eb', '#a855f7', '#ffffff'] as const;

/** "Clicks & keys": click pulses and keyboard badges, shown or not, added and changed. */
export function InteractionsPanel({ document, durationMs, selection, update, select, seek, playheadMs, placement, startPlacement }: PanelProps) {
  const waiting = placement?.kind === 'click-position';
  const [keyPosition, setKeyPosition] = useState<KeyPositionId>('bottom');
  const { interactions } = document.editState;
  const click = selected_item(interactions.clicks, selection, 'click');
  const key = selected_item(interactions.keys, selection, 'key');
  const style = interactions.keyStyle ?? DEFAULT_KEY_STYLE;
  const setInteractions = (patch: Partial<typeof interactions>) => update((state) => ({ ...state, interactions: { ...state.interactions, ...patch } }));
  const setClick = (patch: Partial<ClickItem>) => click !== null && update((state) => ({ ...state, interactions: { ...state.interactions, clicks: replace_item(state.interactions.clicks, click.id, patch) } }));
  const setKey = (patch: Partial<KeyItem>) => key !== null && update((state) => ({ ...state, interactions: { ...state.interactions, keys: replace_item(state.interactions.keys, key.id, patch) } }));
  const marker = click ?? key;
  return (
    <PanelFrame title="Clicks & keys" description="Add manual click pulses and keyboard badges. Automatic capture requires an extension or desktop helper.">
      <PanelSection>
        <Switch label="Show click markers" description="Display saved click pulses" checked={interactions.clicksEnabled} onChange={(clicksEnabled) => setInteractions({ clicksEnabled })} />
        <Switch label="Show key badges" description="Display saved typing badges" checked={interactions.keysEnabled} onChange={(keysEnabled) => setInteractions({ keysEnabled })} />
        <div className="grid grid-cols-2 gap-2">
          <Button
            size="sm"
            variant={waiting ? 'primary' : 'outline'}
            aria-pressed={waiting}
            onClick={() => startPlacement(waiting ? null : { kind: 'click-position', atMs: playheadMs() }, CLICK_WAITS_FOR_POINT)}
          >
            <MousePointerClick />
            {waiting ? 'Click preview…' : 'Add click'}
          </Button>
          <Button
            size="sm"
            onClick={() => {
              const at = playheadMs();
              const item = new_key(new_item_id('key'), at, playhead_bounds(document.editState, durationMs), null);
              update((state) => with_placed_item(state, 'key', item));
              select({ kind: 'key', id: item.id });
              show_new_item(item, at, seek);
            }}
          >
            <Keyboard />
            Add keys
          </Button>
        </div>
      </PanelSection>
      <PanelSection title="Key badges">
        <Segmented label="Key badge style" options={[{ value: 'dark', label: 'Dark' }, { value: 'light', label: 'Light' }]} value={style.theme} onChange={(theme) => setInteractions({ keyStyle: { ...style, theme } })} />
        <Segmented
          label="Key badge size"
          options={[{ value: 'small', label: 'Small' }, { value: 'medium', label: 'Medium' }, { value: 'large', label: 'Large' }]}
          value={style.size}
          onChange={(size) => setInteractions({ keyStyle: { ...style, size } })}
        />
        <Segmented wrap label="Key badge position" options={KEY_POSITIONS.map(({ id, label }) => ({ value: id, label }))} value={keyPosition} onChange={setKeyPosition} />
        <Button size="sm" disabled={interactions.keys.length === 0} onClick={() => setInteractions({ keys: keys_placed_at(interactions.keys, keyPosition) })}>
          {place_all_label(interactions.keys.length)}
        </Button>
        <Button size="sm" disabled={interactions.keys.length === 0} onClick={() => setInteractions({ keys: [] })}>
          Remove all key badges
        </Button>
      </PanelSection>
      {marker === null ? (
        <p className="text-sm text-fg-subtle">Add an overlay or select one on its timeline track to edit timing and placement.</p>
      ) : (
        <PanelSection title={click !== null ? 'Click marker' : 'Keyboard badge'}>
          <p className="-mt-1 text-xs text-fg-subtle">Timed manual overlay</p>
          {key !== null && (
            <Field label="Keys shown">
              <DraftInput value={key.label} maxLength={80} placeholder="Ctrl+K" onCommit={(label) => setKey({ label })} />
            </Field>
          )}
          <TimeFields range={marker} durationMs={durationMs} onChange={(range) => (click !== null ? setClick(range) : setKey(range))} />
          <Slider label="Horizontal" min={0} max={1} step={0.01} value={marker.x} shown={percent(marker.x)} onChange={(x) => (click !== null ? setClick({ x }) : setKey({ x }))} />
          <Slider label="Vertical" min={0} max={1} step={0.01} value={marker.y} shown={percent(marker.y)} onChange={(y) => (click !== null ? setClick({ y }) : setKey({ y }))} />
          {click !== null && <Swatches label="Color" colours={CLICK_COLOURS} value={click.color} onChange={(color) => setClick({ color })} />}
          {click !== null && <Slider label="Pulse size" min={12} max={120} step={1} value={click.size} shown={`${click.size} px`} onChange={(size) => setClick({ size })} />}
          <DeleteButton
            label="Delete overlay"
            select={select}
            onDelete={() => setInteractions({ clicks: interactions.clicks.filter((entry) => entry.id !== click?.id), keys: interactions.keys.filter((entry) => entry.id !== key?.id) })}
          />
        </PanelSection>
      )}
    </PanelFrame>
  );
}
