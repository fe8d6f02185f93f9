import { useState } from 'react';
import { Button } from '../../common/ui/button';
import { Segmented } from '../../common/ui/segmented';
import { toast } from '../../common/ui/toast';
import type { ClickItem } from '../../edit_model/state/edit_state_types';
import { SMART_FOCUS_STYLES, type SmartFocusStyle, smart_focus_applied, smart_focus_zooms } from '../../edit_model/zoom/smart_focus';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { PanelSection } from '../panels/panel_frame';

export interface SmartFocusSectionProps {
  readonly clicks: readonly ClickItem[];
  readonly durationMs: number;
  readonly onZoomEffects: (zooms: readonly ZoomEffect[]) => void;
}

/** Replaces the zooms with ones onto the click markers, in one of three strengths. */
export function SmartFocusSection({ clicks, durationMs, onZoomEffects }: SmartFocusSectionProps) {
  const [style, setStyle] = useState<SmartFocusStyle>('moderate');
  return (
    <PanelSection title="Smart Focus">
      <Segmented label="Smart Focus" value={style} onChange={setStyle} options={SMART_FOCUS_STYLES.map((one) => ({ value: one, label: `${one[0]!.toUpperCase()}${one.slice(1)}` }))} />
      <Button
        size="sm"
        disabled={clicks.length === 0}
        onClick={() => {
          onZoomEffects(smart_focus_zooms(clicks, style, durationMs));
          toast.success(smart_focus_applied(style));
        }}
      >
        Apply Smart Focus
      </Button>
      {clicks.length === 0 && <p className="text-xs text-fg-subtle">Add click markers on the Clicks timeline track first.</p>}
    </PanelSection>
  );
}
