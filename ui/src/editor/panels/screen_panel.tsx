import { RotateCcw } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { Slider } from '../../common/ui/slider';
import { PanelFrame, PanelSection } from './panel_frame';
import type { PanelProps } from './panel_props';

const percent = (value: number) => `${Math.round(value * 100)}%`;

/** "Shared screen layout": where the screen sits and how large, and its corners. */
export function ScreenPanel({ document, update }: PanelProps) {
  const { screen, frameStyle } = document.editState;
  const set = (patch: Partial<typeof screen>) => update((state) => ({ ...state, screen: { ...state.screen, ...patch } }));
  return (
    <PanelFrame title="Shared screen layout" description="Scale and move the recorded screen inside the frame.">
      <PanelSection>
        <Slider label="Scale" min={0.5} max={2.5} step={0.02} value={screen.scale} shown={percent(screen.scale)} onChange={(scale) => set({ scale })} />
        <Slider label="Horizontal" min={0} max={1} step={0.01} value={screen.x} shown={percent(screen.x)} onChange={(x) => set({ x })} />
        <Slider label="Vertical" min={0} max={1} step={0.01} value={screen.y} shown={percent(screen.y)} onChange={(y) => set({ y })} />
        {frameStyle !== undefined ? (
          <p className="text-xs text-fg-subtle">The frame style sets the corner radius while it is on.</p>
        ) : (
          <Slider label="Corner radius" min={0} max={48} step={1} value={screen.cornerRadius} shown={`${screen.cornerRadius} px`} onChange={(cornerRadius) => set({ cornerRadius })} />
        )}
      </PanelSection>
      <Button size="sm" onClick={() => set({ x: 0.5, y: 0.5, scale: 1, cornerRadius: 0 })}>
        <RotateCcw />
        Reset screen
      </Button>
    </PanelFrame>
  );
}
