import { Button } from '../../common/ui/button';
import { Slider } from '../../common/ui/slider';
import { new_item_id, new_zoom } from '../actions/new_items';
import type { ZoomEffect } from '../model/zoom/zoom_effects';
import { clock_text } from '../preview/time_text';
import { AddButton, DeleteButton } from './panel_buttons';
import { PanelFrame, PanelSection } from './panel_frame';
import { type PanelProps, replace_item, selected_item } from './panel_props';
import { TimeFields } from './time_fields';

const MAGNIFICATIONS = [1.5, 2, 2.5] as const;

/** "Zoom a detail": add a zoom at the playhead and change the selected one. */
export function ZoomPanel({ document, durationMs, selection, updateZooms, select, playheadMs }: PanelProps) {
  const zoom = selected_item(document.zoomEffects, selection, 'zoom');
  const set = (patch: Partial<ZoomEffect>) => zoom !== null && updateZooms((zooms) => replace_item(zooms, zoom.id, patch));
  const add = () => {
    const id = new_item_id('zoom');
    updateZooms((zooms) => [...zooms, new_zoom(id, playheadMs(), durationMs, { x: 0.5, y: 0.5 })]);
    select({ kind: 'zoom', id });
  };
  return (
    <PanelFrame title="Zoom a detail" description="Put the playhead where the zoom should begin, choose its focus in the preview, then resize the blue range on the timeline.">
      <AddButton label={`Add zoom at ${clock_text(playheadMs(), true)}`} onAdd={add} />
      {zoom === null ? (
        <ol className="flex list-decimal flex-col gap-1.5 pl-5 text-sm text-fg-muted">
          <li>Move the red playhead to the moment you want.</li>
          <li>Click Add zoom, then click the detail in the preview.</li>
          <li>Drag or resize the blue timeline block to adjust it.</li>
        </ol>
      ) : (
        <PanelSection title="Selected zoom">
          <p className="text-xs text-fg-subtle">
            {clock_text(zoom.startMs, true)}–{clock_text(zoom.endMs, true)} · focus {Math.round(zoom.x * 100)}%, {Math.round(zoom.y * 100)}%
          </p>
          <div className="flex gap-2">
            {MAGNIFICATIONS.map((scale) => (
              <Button key={scale} size="sm" variant={zoom.scale === scale ? 'primary' : 'outline'} onClick={() => set({ scale })}>
                {scale.toFixed(1)}×
              </Button>
            ))}
          </div>
          <Slider label="Fine tune" min={1.2} max={3} step={0.1} value={zoom.scale} shown={`${zoom.scale.toFixed(1)}×`} onChange={(scale) => set({ scale })} />
          <TimeFields range={zoom} durationMs={durationMs} onChange={(range) => set(range)} />
          <DeleteButton label="Delete zoom" select={select} onDelete={() => updateZooms((zooms) => zooms.filter((entry) => entry.id !== zoom.id))} />
        </PanelSection>
      )}
    </PanelFrame>
  );
}
