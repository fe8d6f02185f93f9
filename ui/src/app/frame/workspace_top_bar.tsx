import { TenantSwitcher } from '../../cloud/tenants/tenant_switcher';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import { dragRegion } from '../../common/ui/drag_region';
import { toast } from '../../common/ui/toast';
import { app_config } from '../../desktop/app_config';
import { platform_feature_on, platform_unavailable_text } from '../../desktop/platform_info';
import type { RouteName } from '../../desktop/router/route';
import { useWindowServices } from '../../desktop/window_context';
import { AccountMenu } from './account_menu';
import { capture_options } from './capture_options';
import { RecordSplitButton } from './record_split_button';
import { WorkspaceSearch } from './workspace_search';
import { format_keys } from '../../common/platform_names';
import { useRegisteredShortcut } from '../../desktop/registered_shortcut';

/** The frame's top bar, 64 px high and a window-drag region: switcher, search, record button, account. */
export function WorkspaceTopBar({ routeName, isAdmin }: { readonly routeName: RouteName; readonly isAdmin: boolean }) {
  const { desktop_api, platform } = useWindowServices();
  const { account } = useCloud();
  const sopShortcut = useRegisteredShortcut('captureSop');
  const areaShortcut = useRegisteredShortcut('captureArea');
  const showRecorder = (mode: string) => {
    desktop_api.showRecorder(mode).catch((error: unknown) => toast.error(error_text(error)));
  };
  const options = capture_options(
    app_config.features,
    {
      sopCaptureOn: platform_feature_on(platform, 'sopCapture'),
      unavailableText: platform_unavailable_text(platform),
      sopShortcut: format_keys(sopShortcut, platform.os),
      screenshotShortcut: format_keys(areaShortcut, platform.os),
    },
    {
      startSopCapture: () => {
        desktop_api.startSopCapture().catch((error: unknown) => toast.error(error_text(error, 'Could not start Rizerer IZE')));
      },
      takeScreenshot: () => showRecorder('screenshot'),
    },
  );

  return (
    <header {...dragRegion()} className="flex h-topbar shrink-0 items-center gap-4 border-b border-line bg-surface px-8">
      <TenantSwitcher account={account} />
      <WorkspaceSearch />
      {/* As wide as its buttons at least: a narrow window shortens the search field instead. */}
      <div {...dragRegion()} className="flex min-w-fit flex-1 items-center justify-end gap-3 self-stretch">
        <RecordSplitButton size="md" label="New recording" onRecord={() => showRecorder('record')} options={options} />
        <AccountMenu isAdmin={isAdmin} routeName={routeName} />
      </div>
    </header>
  );
}
