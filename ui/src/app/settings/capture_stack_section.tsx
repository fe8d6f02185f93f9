import { StackSettingsBody } from '../../screenshots/capture_stack/stack_settings_body';
import { SettingsHeading } from '../../common/ui/settings_section';

/** The "Preview stack" card of the settings page. */
export function CaptureStackSection() {
  return (
    <div className="flex flex-col pb-5">
      <SettingsHeading title="Preview stack" />
      <StackSettingsBody />
    </div>
  );
}
