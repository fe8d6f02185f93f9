import { Segmented } from '../../common/ui/segmented';
import { cn } from '../../common/ui/cn';
import { type AccessLevel, type AreaEntry, LEVEL_LABELS, LEVELS, type Permissions, type Preset, PRESET_LABELS, preset_of } from '../tool_permissions';
import { choose_preset, level_text, PRESET_NOTES } from './agent_settings_model';

const PRESETS: readonly Preset[] = ['everything', 'read', 'custom'];

/** The three presets, and for a custom value one row per shown area with its level. */
export function PermissionPicker({
  value,
  shown,
  disabled,
  compact = false,
  onChange,
}: {
  readonly value: Permissions;
  readonly shown: readonly AreaEntry[];
  readonly disabled: boolean;
  readonly compact?: boolean;
  readonly onChange: (value: Permissions) => void;
}) {
  const preset = preset_of(value);
  return (
    <fieldset disabled={disabled} className={cn('flex flex-col gap-3', disabled && 'opacity-60')} data-permission-picker={compact ? 'compact' : 'new'}>
      <Segmented
        label="Permissions"
        className="max-w-sm"
        options={PRESETS.map((option) => ({ value: option, label: PRESET_LABELS[option] }))}
        value={preset}
        onChange={(chosen) => onChange(choose_preset(value, chosen))}
      />
      {preset === 'custom' ? (
        <ul className="flex flex-col divide-y divide-line rounded-lg border border-line">
          {shown.map((entry) => (
            <li key={entry.area} className={cn('flex items-center gap-4 px-3', compact ? 'py-2' : 'py-2.5')} data-permission-area={entry.area}>
              <div className="flex min-w-0 flex-1 flex-col gap-0.5">
                <span className="text-sm font-medium text-fg">{entry.label}</span>
                <span className="text-xs text-fg-subtle">{level_text(entry, value[entry.area])}</span>
              </div>
              <Segmented<AccessLevel>
                label={entry.label}
                className="w-44 shrink-0"
                options={LEVELS.map((level) => ({ value: level, label: LEVEL_LABELS[level] }))}
                value={value[entry.area]}
                onChange={(level) => onChange({ ...value, [entry.area]: level })}
              />
            </li>
          ))}
        </ul>
      ) : (
        <p className="text-xs text-fg-subtle">{PRESET_NOTES[preset]}</p>
      )}
    </fieldset>
  );
}
