import { Crosshair } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { Slider } from '../../common/ui/slider';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { clock_text } from '../preview/time_text';
import { AddButton, DeleteButton } from './panel_buttons';
import { PanelFrame, PanelSection } from './panel_frame';
import { type PanelProps, replace_item, selected_item } from './panel_props';
import { TimeFields } from './time_fields';

const MAGNIFICATIONS = [1.5, 2, 2.5] as const;

/** "Zoom a detail": a zoom from the playhead with its focus picked in the preview, and the selected one changed. */
export function ZoomPanel({ document, durationMs, selection, updateZooms, select, playheadMs, placement, startPlacement }: PanelProps) {
  const zoom = selected_item(document.zoomEffects, selection, 'zoom');
  const set = (patch: Partial<ZoomEffect>) => zoom !== null && updateZooms((zooms) => replace_item(zooms, zoom.id, patch));
  const { editState } = document;
  const fill = editState.outputAspect !== undefined && editState.outputFit !== 'fit';
  const picking = placement?.kind === 'zoom-focus' ? placement : null;
  const refocusing = zoom !== null && picking?.zoomId === zoom.id;
  return (
    <PanelFrame title="Zoom a detail" description="Put the playhead where the zoom should begin, choose its focus in the preview, then resize the blue range on the timeline.">
      <AddButton label={`Add zoom at ${clock_text(playheadMs(), true)}`} onAdd={() => startPlacement({ kind: 'zoom-focus', zoomId: null, atMs: playheadMs() })} />
      {picking !== null && (
        <div className="flex flex-col gap-2 rounded-md border border-primary/40 bg-primary/8 p-3" data-zoom-placement>
          <p className="flex items-center gap-1.5 text-sm font-medium text-fg">
            <Crosshair className="size-4 text-primary" />
            {picking.zoomId === null ? 'Choose the zoom focus' : 'Choose a new focus point'}
          </p>
          <p className="text-xs text-fg-muted">Click the exact point in the video preview that should remain centered.</p>
          <Button size="sm" onClick={() => startPlacement(null)}>
            Cancel focus selection
          </Button>
        </div>
      )}
      {zoom === null ? (
        <ol className="flex list-decimal flex-col gap-1.5 pl-5 text-sm text-fg-muted">
          <li>Move the red playhead to the moment you want.</li>
          <li>Click Add zoom, then click the detail in the preview.</li>
          <li>Drag or resize the blue timeline block to adjust it.</li>
        </ol>
      ) : (
        <PanelSection title="Selected zoom">
          <div className="flex items-center justify-between gap-2">
            <p className="text-xs text-fg-subtle">
              {clock_text(zoom.startMs, true)}–{clock_text(zoom.endMs, true)} · focus {Math.round(zoom.x * 100)}%, {Math.round(zoom.y * 100)}%
            </p>
            <Button size="sm" variant="ghost" onClick={() => startPlacement(refocusing ? null : { kind: 'zoom-focus', zoomId: zoom.id, atMs: zoom.startMs })}>
              {refocusing ? 'Cancel' : 'Change focus'}
            </Button>
          </div>
          <div className="flex flex-wrap gap-2">
            {fill && (
              <Button size="sm" variant={zoom.scale === 1 ? 'primary' : 'outline'} title="Aim the frame here without zooming in" onClick={() => set({ scale: 1 })}>
                Pan
              </Button>
            )}
            {MAGNIFICATIONS.map((scale) => (
              <Button key={scale} size="sm" variant={zoom.scale === scale ? 'primary' : 'outline'} onClick={() => set({ scale })}>
                {scale.toFixed(1)}×
              </Button>
            ))}
          </div>
          {fill && <p className="text-xs text-fg-subtle">The filled frame follows clicks and the cursor; Pan keeps its size and aims the frame at the focus.</p>}
          <Slider label="Fine tune" min={fill ? 1 : 1.2} max={3} step={0.1} value={zoom.scale} shown={`${zoom.scale.toFixed(1)}×`} onChange={(scale) => set({ scale })} />
          <TimeFields range={zoom} durationMs={durationMs} onChange={(range) => set(range)} />
          <p className="text-xs text-fg-subtle">Tip: a zoom eases in and out, so leave it a second or more to read.</p>
          <DeleteButton label="Delete zoom" select={select} onDelete={() => updateZooms((zooms) => zooms.filter((entry) => entry.id !== zoom.id))} />
        </PanelSection>
      )}
    </PanelFrame>
  );
}
