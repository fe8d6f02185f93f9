import { Segmented } from '../../common/ui/segmented';
import type { OutputAspect } from '../../edit_model/state/edit_state_types';
import { PanelSection } from './panel_frame';

type ShapeChoice = OutputAspect | 'original';

const SHAPES: readonly { value: ShapeChoice; label: string; title: string }[] = [
  { value: 'original', label: 'Original', title: 'Match the recording' },
  { value: '16:9', label: '16:9', title: 'Wide 16:9' },
  { value: '1:1', label: '1:1', title: 'Square 1:1' },
  { value: '4:5', label: '4:5', title: 'Portrait 4:5' },
  { value: '9:16', label: '9:16', title: 'Vertical 9:16' },
];

export interface OutputShapePickerProps {
  readonly aspect: OutputAspect | undefined;
  readonly fit: 'fill' | 'fit' | undefined;
  readonly onAspectChange: (aspect: OutputAspect | undefined) => void;
  readonly onFitChange: (fit: 'fill' | 'fit') => void;
}

/** The output's shape and, for a chosen shape, whether the recording fills it or fits inside it. */
export function OutputShapePicker({ aspect, fit, onAspectChange, onFitChange }: OutputShapePickerProps) {
  return (
    <PanelSection title="Output shape">
      <Segmented label="Output shape" wrap options={SHAPES} value={aspect ?? 'original'} onChange={(choice) => onAspectChange(choice === 'original' ? undefined : choice)} />
      {aspect !== undefined && (
        <Segmented
          label="Framing"
          options={[
            { value: 'fill', label: 'Fill', title: 'Fill the frame and follow clicks, the cursor and zooms' },
            { value: 'fit', label: 'Fit', title: 'Show the whole recording with bars around it' },
          ]}
          value={fit ?? 'fill'}
          onChange={onFitChange}
        />
      )}
    </PanelSection>
  );
}
