// What the "MCP" menu gives an AI agent to work on one bug report through the local MCP tools.

export const AGENT_PROMPT_INTRO = 'Give your AI agent this prompt. It needs the Vantorix MCP server with the Bug reports permission (Settings → AI agents).';

/** The prompt that names the report and its recording to the agent's tools. */
export function agent_prompt(reportId: string, videoId: string): string {
  return (
    `Use the Vantorix MCP server to read bug report ${reportId}: call bug_get_recording_context with ${JSON.stringify({ reportId })} ` +
    'for the report, transcript, device, console errors, failed requests and steps, then get_video_diagnostics with ' +
    `${JSON.stringify({ videoId })} for the full console, network and action logs. Find the likely cause in our code and suggest a fix. ` +
    'To update the report, use bug_save_report with the same reportId.'
  );
}

/** The same two calls as a JSON list an agent can run as they stand. */
export function agent_tool_calls(reportId: string, videoId: string): string {
  return JSON.stringify(
    [
      { tool: 'bug_get_recording_context', arguments: { reportId } },
      { tool: 'get_video_diagnostics', arguments: { videoId, failedOnly: true } },
    ],
    null,
    2,
  );
}
